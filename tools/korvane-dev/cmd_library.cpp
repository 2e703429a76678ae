// probe, library: a media file measured as the Library measures it, and the Library of a media
// folder in the App, as the open show's media folder: listed, measured, its files renamed and
// trashed through the App's own item actions, its rows printed in table order.
#include "app/library/library_desk.h"
#include "app/show/show_model.h"
#include "command.h"
#include "run_folder.h"
#include "run_only_store.h"
#include "status_printer.h"
#include "trim_on_obs.h"

#include "app/app.h"
#include "app/show_files/show_file_desk.h"
#include "app/harness/panel_runner.h"
#include "app/show/library_usage.h"
#include "app/desk_hooks/media_host.h"
#include "app/library/media_library.h"
#include "app/library/picture_work.h"
#include "app/library/poster_shelf.h"
#include "app/library/trim_work.h"
#include "app/ui/trim_rows.h"
#include "app/library/file_view.h"
#include "app/ui/image_decoding.h"
#include "app/ui/texture_cache.h"
#include "library/library_item.h"
#include "library/library_tab_state.h"
#include "app/library/library_table_view.h"
#include "library/media_info.h"
#include "library/path_keys.h"
#include "library/probe.h"
#include "media/media_kind.h"
#include "media_viewer/viewer_numbers.h"
#include "platform/credentials.h"
#include "platform/paths.h"
#include "settings/settings_file.h"
#include "show_records/project_file.h"
#include "ui/headless.h"

#include <fmt/format.h>
#include <imgui.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <set>
#include <fstream>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace {

namespace fs = std::filesystem;

// Reads a size such as "1920x1080", split at the first "x". A missing "x", a half that isn't a
// number and a size of zero or less all give nothing, which the caller turns into the usage
// answer.
std::optional<library_table::CanvasSize> canvas_arg(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    // stof throws on an empty half, as in "x1080", and on a number too large for a float.
    try {
        std::size_t used_w = 0, used_h = 0;
        const float w = std::stof(text.substr(0, x), &used_w);
        const float h = std::stof(text.substr(x + 1), &used_h);
        // The counts show whether stof used the whole of each half: "1920x1080p" stops one
        // character short and is refused. Writing !(w > 0) rather than w <= 0 also refuses NaN.
        if (used_w != x || used_h != text.size() - x - 1 || !(w > 0) || !(h > 0)) return std::nullopt;
        return library_table::CanvasSize{w, h};
    } catch (...) {
        return std::nullopt;
    }
}

DevCommand probe("probe", "probe FILE                          a media file's information, as the info file writes it",
                 [](const std::vector<std::string>& args) -> int {
                     if (args.size() != 1) return 2;
                     const fs::path file(args[0]);
                     std::error_code ec;
                     // The error_code form answers false for a path that can't be looked at, where
                     // the plain form could throw.
                     if (!fs::is_regular_file(file, ec)) {
                         std::fprintf(stderr, "probe: %s is not a file\n", args[0].c_str());
                         return 1;
                     }
                     const auto kind = media::media_kind_of(file);
                     if (!kind) {
                         std::fprintf(stderr, "probe: %s is not a media file (its extension names no kind)\n",
                                      args[0].c_str());
                         return 1;
                     }
                     const auto size = fs::file_size(file, ec);
                     struct stat file_stat {};
                     // A time that can't be read counts as 0, and one from before 1970, which is
                     // negative, is raised to 0 in the call below.
                     const auto seconds = ::stat(file.c_str(), &file_stat) == 0 ? file_stat.st_mtim.tv_sec : 0;
                     auto info = library::probe_media_file(file, *kind, size, seconds < 0 ? 0 : seconds, std::nullopt);
                     if (!info) {
                         std::fprintf(stderr, "probe: %s\n", info.error().c_str());
                         return 1;
                     }
                     // One file is wrapped in a whole info file under its bare name, so the output
                     // has the same form as the file the Library keeps in a folder.
                     library::InfoFile whole;
                     whole.files.emplace(file.filename().string(), *info);
                     std::printf("%s\n", library::info_file_text(whole).c_str());
                     return 0;
                 });

// A file named relative to the folder; one that would leave it is refused.
std::optional<fs::path> inside(const fs::path& folder, const std::string& relative) {
    // The message is printed here and the caller just notes the refusal, so one run can report
    // several bad names before it ends.
    auto joined = paths::join_relative(folder, relative);
    if (!joined) {
        std::fprintf(stderr, "library: %s: %s\n", relative.c_str(), joined.error().c_str());
        return std::nullopt;
    }
    return *joined;
}

// A shot of the open show made for the run: its kind as named on the command line.
std::optional<app::Shot> shot_of_kind(const std::string& kind, const std::string& name) {
    using show::SourceType;
    // Several words share a source type, and the fields set below tell them apart: "colour" is an
    // image in solid colour mode, "mic" is audio from the microphone input, and "backing" is a
    // lower third with its backing flag set.
    static const std::map<std::string, SourceType> kinds{
        {"video", SourceType::Video}, {"picture", SourceType::Image},  {"colour", SourceType::Image},
        {"sound", SourceType::Audio}, {"mic", SourceType::Audio},      {"title", SourceType::Title},
        {"lower-third", SourceType::LowerThird}, {"backing", SourceType::LowerThird}};
    const auto found = kinds.find(kind);
    if (found == kinds.end()) return std::nullopt;
    auto shot = app::Shot::make(name, found->second, "");
    if (kind == "colour") shot.image_mode = show::ImageMode::SolidColor;
    if (kind == "mic") shot.audio_capture_mode = show::AudioCaptureMode::MicInput;
    shot.backing = kind == "backing";
    return shot;
}

// Selects the first shot of the show with this name; false when there is none.
bool select_shot(App& app, const std::string& name) {
    auto& show = app.show();
    // Rows are searched from the first and shots in their order within a row, so when two shots
    // share a name the earlier one is selected.
    for (std::size_t row = 0; row < show.layers.size(); ++row)
        for (std::size_t index = 0; index < show.layers[row].shots.size(); ++index)
            if (show.layers[row].shots[index].name == name) {
                show.select_shot(row, index);
                return true;
            }
    std::fprintf(stderr, "library: no shot is named \"%s\"\n", name.c_str());
    return false;
}

// Adds the shot to the first row and selects it; a backing goes with the last title added.
void add_shot(App& app, app::Shot shot) {
    auto& show = app.show();
    // A show without rows has nowhere to put the shot, so nothing is added and the selection stays
    // as it was.
    if (show.layers.empty()) return;
    // The loops run to the end without a break, so each title found replaces the one before and
    // the last in row order is kept. The link must be made before the shot is moved into the show
    // below.
    if (shot.backing) {
        for (const auto& layer : show.layers)
            for (const auto& other : layer.shots)
                if (other.source_type == show::SourceType::Title) shot.band_of = other.id;
    }
    // The position comes from add_shot because the shot has been moved from and can't be used to
    // find itself.
    const auto index = show.add_shot(0, std::move(shot));
    show.select_shot(0, index);
}

// One step of the run, in order; false: a bad argument, found only when it runs.
using LibraryStep = std::function<bool(App&)>;

// What the command line asks for, parsed before there is an App. The actions run in the order
// given. Sort, search and filters are settings applied once after them, so their place among the
// arguments doesn't matter.
struct LibraryArgs {
    fs::path folder;
    std::optional<library_table::CanvasSize> canvas;
    std::vector<LibraryStep> actions;
    library_table::SortColumn sort = library_table::SortColumn::Name;
    // Left empty without --desc, which run_library reads as ascending.
    std::optional<bool> descending;
    std::string search;
    // Stored unchecked: a name that matches nothing is found by apply_filter during the run and
    // not while parsing.
    std::vector<std::string> filters;  // kinds, shapes and fits as the filter menu names them
    bool tiles = false;
    std::optional<fs::path> png;  // the tab drawn under an X display, posters and all
    bool refused = false;  // a file named outside the folder
};

// Wraps a Library action as a step. The closure owns the action, paths and names included, because
// it runs long after the arguments were parsed. It answers true whatever happens, so a failed
// rename or trash does not stop the later steps.
LibraryStep item_action(library_table::LibraryAction action) {
    return [action = std::move(action)](App& app) {
        app.library_desk().library_item_actions(action);
        return true;
    };
}

// Gives nothing for a usage error. A file outside the folder sets refused instead and parsing goes
// on, so the command can answer with a different exit code.
std::optional<LibraryArgs> library_args(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    LibraryArgs out;
    // "media/" and "media/." name the folder "media".
    out.folder = fs::absolute(args[0]).lexically_normal();
    // A trailing slash leaves an empty last part: "/shows/media/" has the parent "/shows/media",
    // which is the folder meant. The root has no name to recover and stays as it is, to be refused
    // by the command.
    if (!out.folder.has_filename() && out.folder.has_parent_path() && out.folder != out.folder.root_path())
        out.folder = out.folder.parent_path();
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& arg = args[i];
        // Guards the options that take one value. Without a value, such an option matches no
        // branch and ends in the usage answer.
        const bool has_one = i + 1 < args.size();
        if (arg == "--canvas" && has_one) {
            out.canvas = canvas_arg(args[++i]);
            if (!out.canvas) return std::nullopt;
        } else if (arg == "--rename" && i + 2 < args.size()) {
            // Both values are read by offset and the index moves afterwards, for a refused file
            // too. Otherwise the new name would be read as the next option.
            auto file = inside(out.folder, args[i + 1]);
            if (file) out.actions.push_back(item_action(library_table::action::Rename{*file, args[i + 2]}));
            else out.refused = true;
            i += 2;
        } else if (arg == "--trash" && has_one) {
            auto file = inside(out.folder, args[++i]);
            if (file) out.actions.push_back(item_action(library_table::action::MoveToTrash{*file}));
            else out.refused = true;
        } else if (arg == "--use" && has_one) {
            // The path is checked against the folder while parsing, but whether a shot can take
            // the file is settled when the step runs.
            auto file = inside(out.folder, args[++i]);
            if (file) out.actions.push_back(item_action(library_table::action::Use{*file}));
            else out.refused = true;
        } else if (arg == "--pick" && has_one) {
            // A file clicked in the list: the selected shot that takes a picture at once.
            auto file = inside(out.folder, args[++i]);
            if (file) out.actions.push_back([file = *file](App& app) {
                // The linked shots are tried only when the selected shot doesn't take the file.
                if (!app.library_desk().use_file_in_selected_shot(file)) app.library_desk().use_file_in_linked_shots(file);
                return true;
            });
            else out.refused = true;
        } else if (arg == "--shot" && i + 2 < args.size()) {
            // An unknown kind is a usage error at once, because unlike a shot's name it can be
            // checked without a show.
            auto shot = shot_of_kind(args[i + 1], args[i + 2]);
            if (!shot) return std::nullopt;
            // The closure keeps its own shot and add_shot gets a copy, since a std::function may
            // be called more than once.
            out.actions.push_back([shot = std::move(*shot)](App& app) {
                add_shot(app, shot);
                return true;
            });
            i += 2;
        } else if (arg == "--select" && has_one) {
            // The name can't be checked yet: the shot may come from an earlier --shot that has not
            // run.
            out.actions.push_back([name = args[++i]](App& app) { return select_shot(app, name); });
        } else if (arg == "--sort" && has_one) {
            const auto& name = args[++i];
            if (name == "name") out.sort = library_table::SortColumn::Name;
            else if (name == "shape") out.sort = library_table::SortColumn::Shape;
            else if (name == "length") out.sort = library_table::SortColumn::Length;
            else if (name == "inuse") out.sort = library_table::SortColumn::InUse;
            else return std::nullopt;
        } else if (arg == "--desc") {
            out.descending = true;
        } else if (arg == "--search" && has_one) {
            out.search = args[++i];
        } else if (arg == "--filter" && has_one) {
            out.filters.push_back(args[++i]);
        } else if (arg == "--tiles") {
            out.tiles = true;
        } else if (arg == "--png" && has_one) {
            // Made absolute while parsing, so the file is written relative to the directory the
            // command was started in.
            out.png = fs::absolute(args[++i]);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A filter as the menu names it: "video", "16:9", "fills", "bars", "has-sound", "silent".
bool apply_filter(library_table::LibraryTab& tab, const std::string& name) {
    using media::MediaKind;
    // Kinds and shapes are added to lists, so repeating --filter widens them. Fit and sound hold
    // one value each, and the last one given wins: "fills" followed by "bars" leaves bars.
    static const std::map<std::string, MediaKind> kinds{
        {"video", MediaKind::Video}, {"audio", MediaKind::Audio}, {"picture", MediaKind::Picture}, {"text", MediaKind::Text}};
    if (auto kind = kinds.find(name); kind != kinds.end()) {
        tab.kinds.push_back(kind->second);
        return true;
    }
    // Shape names come from the Library's own bucket list, so a bucket added there is accepted
    // here without a change.
    for (const char* shape : library_table::shape_bucket_order)
        if (name == shape) {
            tab.shapes.push_back(name);
            return true;
        }
    if (name == "fills") tab.fit = library_table::FitFilter::Fills;
    else if (name == "bars") tab.fit = library_table::FitFilter::Bars;
    else if (name == "has-sound") tab.sound = library_table::SoundFilter::HasSound;
    else if (name == "silent") tab.sound = library_table::SoundFilter::Silent;
    else return false;
    return true;
}

// A tile with its poster made as the window makes it (waiting for it here).
void print_tile(App& app, const library_table::LibraryItem& item) {
    // The dash stays when a picture can't be decoded or no poster can be made. A picture that
    // fails to decode is not tried again as a poster.
    std::string size = "—";
    if (item.kind == media::MediaKind::Picture) {
        if (auto picture = app::load_image_scaled(item.path, app::media_table_side, app::media_table_side))
            size = fmt::format("{}x{}", picture->width, picture->height);
    } else if (auto poster = app::make_poster(item.path, item.kind, std::nullopt)) {
        size = fmt::format("{}x{}", poster->width, poster->height);
    }
    std::printf("tile: %s | %s\n", item.display_name.c_str(), size.c_str());
}

// The Library list or tiles of `tab` drawn by the window's own code into a PNG, once every poster
// asked for has arrived (or after a few seconds).
bool draw_library_png(App& app, const LibraryArgs& parsed, library_table::LibraryTab& tab) {
    // In the App's own context: its fonts and style are the window's.
    PanelRunner runner(560, 640, *parsed.png, false);
    // Checked before anything is drawn, so a display that can't be used ends the PNG without
    // touching the table.
    if (runner.failure()) {
        std::fprintf(stderr, "library: %s\n", runner.failure()->c_str());
        return false;
    }
    const auto& library = app.library_desk().media_library();
    app::ui::Recorder drawn;
    library_table::TableInputs inputs;
    inputs.canvas = parsed.canvas;
    // Called from inside the drawing, once the table wants a poster. This is why frames have to be
    // drawn before there is anything to wait for.
    inputs.poster = [&app](const fs::path& file, media::MediaKind kind) { return app.library_desk().poster_texture(file, kind); };
    auto body = [&] { (void)library_table::show(tab, inputs); };
    // One limit of twenty seconds for the whole wait. When it passes, the PNG is still written
    // with the posters that have arrived.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Videos' posters come from the poster jobs, pictures from the texture cache.
    auto waiting = [&] { return (library.posters && library.posters->pending()) || app.textures().pending_count() > 0; };
    // Three frames are drawn whatever waiting() says, because before the first one no poster has
    // been asked for and nothing is pending. After that the loop runs until both sources are idle.
    for (int frame = 0; frame < 3 || waiting(); ++frame) {
        if (std::chrono::steady_clock::now() > until) break;
        runner.frame(body, drawn);
        // The two upkeep calls stand in for the window's own frame loop. Finished posters and
        // decoded pictures are taken in here, so without them the wait would last until its limit.
        app.library_desk().library_upkeep();
        app.texture_upkeep();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // The last upkeep may have brought in posters that no frame has shown yet, so one more is
    // drawn before the PNG is written.
    runner.frame(body, drawn);
    const bool written = runner.write_png();
    // Their textures go while their GL context is still there.
    app.release_textures();
    return written;
}

// The App's services for a run: the run's settings file, no background services, no maker's
// service.
app::Services run_services(settings::SettingsFile& settings_file) {
    app::Services services = app::default_services();
    // Only a pointer is stored, so the settings file must outlive the App built from these
    // services. Both callers declare it before the App and end the App's scope first.
    services.settings_file = &settings_file;
    services.start_process_services = false;
    services.maker_service_origin.clear();
    return services;
}


// The App's Library on DIR: the App opened with a show of DIR's name in DIR's parent folder.
int run_library(const LibraryArgs& parsed) {
    RunFolder run("korvane-dev-library");
    if (run.path.empty()) {
        std::fprintf(stderr, "library: couldn't make a folder for the run's settings\n");
        return 1;
    }
    // The App finds a show's media folder from a root and the show's name. For /shows/Friday the
    // root is /shows and the show is named "Friday".
    const fs::path root = parsed.folder.parent_path();
    const std::string show_name = parsed.folder.filename().string();
    // Opening the App lists the unnamed show's folder, which it makes: it goes again when this
    // run made it and it stayed empty.
    const fs::path unnamed_folder = show::ProjectFile::media_folder_in(root, std::nullopt);
    std::error_code ec;
    // Asked before the App exists, since opening it may make the folder and the answer would then
    // be yes every time.
    const bool unnamed_was_there = fs::exists(unnamed_folder, ec);

    RunOnlyStore store;
    settings::SettingsFile settings_file(run.path / "settings.json", store);
    settings::AppSettings settings;
    // The root is the user's real folder, so actions in this run change real files. Bulk media is
    // pointed at the run's own folder instead.
    settings.media_folder = root.string();
    settings.bulk_media_folder = (run.path / "Bulk Media").string();
    fs::create_directories(*settings.bulk_media_folder, ec);
    // Saved before the App is made, so that it opens with these folders.
    settings_file.save(settings);

    app::Services services = run_services(settings_file);
    // The context must be there before the App and is destroyed after the braces below have ended
    // the App.
    headless::create_context();
    int exit_code = 0;
    {
        App app({}, std::move(services));
        StatusPrinter statuses;
        // What the App said while opening is passed over, so the output holds just the statuses
        // that come after this point.
        statuses.skip(app);
        // Writing the show is what gives it the name, and with it the media folder. The show file
        // goes into the run's folder, which keeps it out of the user's.
        auto named = app.show_file_desk().write_show(run.path / (show_name + ".json"), app.show_file_desk().show_format_record(show_name));
        const auto media_folder = app.show_file_desk().show_media_folder();
        // Three things can go wrong: the write fails, the show has no media folder, or its folder
        // isn't DIR. The last happens when the show's name doesn't lead back to the same folder.
        // Error text is added only for a failed write.
        if (!named || !media_folder || !library::same_path(*media_folder, parsed.folder)) {
            std::fprintf(stderr, "library: %s can't be a show's media folder%s%s\n", parsed.folder.c_str(),
                         named ? "" : ": ", named ? "" : named.error().c_str());
            exit_code = 1;
        } else {
            const auto& library = app.library_desk().media_library();
            app.library_desk().rescan_media_library();
            // Results are taken in by library_upkeep, so the wait has to keep calling it. There is
            // no time limit. The second busy() check saves a sleep when that call finished the
            // work.
            while (library.busy()) {
                app.library_desk().library_upkeep();
                if (library.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // Printed before the steps, so the number covers the opening scan and not what a later
            // rename may send.
            std::printf("measured: %zu file%s\n", library.files_sent_to_measure,
                        library.files_sent_to_measure == 1 ? "" : "s");
            // A step that answers false stops the ones after it, but the statuses of those already
            // done are still printed below.
            for (const auto& step : parsed.actions)
                if (!step(app)) {
                    exit_code = 1;
                    break;
                }
            statuses.print_new(app);
            // The rows are rebuilt after the steps, so the table shows new names, missing files
            // and changed use.
            app.library_desk().refresh_library_rows();
            // The run's order and filters on a copy of the Library's table.
            auto tab = library.tab;
            tab.sort_column = parsed.sort;
            tab.sort_descending = parsed.descending.value_or(false);
            tab.search = parsed.search;
            // The loop goes on after a bad filter, so each one gets its own message. The exit code
            // then keeps the PNG and the rows from being made.
            for (const auto& filter : parsed.filters)
                if (!apply_filter(tab, filter)) {
                    std::fprintf(stderr, "library: --filter %s names no kind, shape or fit\n", filter.c_str());
                    exit_code = 1;
                }
            tab.view_mode = parsed.tiles ? library_table::ViewMode::Tiles : library_table::ViewMode::List;
            // Works out which items are shown and in what order. It has to come after the sort,
            // search and filters are set and before tab.view is read.
            tab.update_view(std::nullopt, parsed.canvas);
            // The PNG is drawn before the rows are printed, and if it fails the rows are left out
            // too.
            if (parsed.png && exit_code == 0 && !draw_library_png(app, parsed, tab)) exit_code = 1;
            // The view holds positions in tab.items, not items. After an error an empty list
            // stands in for it, so nothing is printed.
            for (const auto index : exit_code == 0 ? tab.view : std::vector<std::size_t>{}) {
                const auto& item = tab.items[index];
                if (parsed.tiles) {
                    print_tile(app, item);
                    continue;
                }
                const auto cells = library_table::row_cells(item, parsed.canvas);
                std::printf("row: %s | %s | %s | %s | %s\n", item.display_name.c_str(), cells.shape.c_str(),
                            cells.fit.c_str(), cells.length.c_str(), cells.in_use.c_str());
            }
        }
    }
    // The App's scope has ended by now, so nothing of it can still reach the context.
    ImGui::DestroyContext();
    // DIR may itself be the unnamed show's folder, which must not go. fs::remove deletes a
    // directory only if it is empty, and otherwise just sets ec.
    if (!unnamed_was_there && !library::same_path(unnamed_folder, parsed.folder)) fs::remove(unnamed_folder, ec);
    return exit_code;
}

// A run's App on settings of its own (a fresh media folder), headless; `body` answers the exit code.
int with_run_app(const char* command, const std::function<int(App&, StatusPrinter&)>& body) {
    // The declaration order below matters: the App points at the settings file, which is given the
    // store, and draws in the ImGui context. The braces end the App first, then the context is
    // destroyed, and the rest goes when the function returns.
    RunFolder run("korvane-dev-library");
    if (run.path.empty()) {
        std::fprintf(stderr, "%s: couldn't make a folder for the run's settings\n", command);
        return 1;
    }
    RunOnlyStore store;
    settings::SettingsFile settings_file(run.path / "settings.json", store);
    settings::AppSettings settings;
    settings.media_folder = (run.path / "media").string();
    settings_file.save(settings);
    app::Services services = run_services(settings_file);
    headless::create_context();
    int exit_code = 0;
    {
        App app({}, std::move(services));
        StatusPrinter statuses;
        statuses.skip(app);
        // A return inside body leaves just the lambda, so an early failure still passes through
        // the teardown below.
        exit_code = body(app, statuses);
    }
    ImGui::DestroyContext();
    return exit_code;
}

// The Trim tab's road on a video shot of FILE: the Library's Edit opens it, the preview arrives,
// Apply cuts (or sets points), and the outcome lands on the shot in the frame.
int run_trim(const fs::path& file, float in, std::optional<float> out, const std::optional<fs::path>& png) {
    return with_run_app("trim", [&](App& app, StatusPrinter& statuses) {
        int exit_code = 0;
        auto shot = app::Shot::make("Clip", show::SourceType::Video, file.string());
        // The shot must be in the show and selected before Edit, so that the trim has a shot to
        // land on.
        add_shot(app, shot);
        app.library_desk().library_item_actions(library_table::action::Edit{file, media::MediaKind::Video});
        // Null when Edit started no trim. Otherwise the same pointer is read through the whole run
        // to follow the work's progress.
        const auto* work = app.library_desk().trim_work_if_made();
        // Ticks trim_intake until done() holds or five minutes have passed. The condition is asked
        // once more at the end, so the answer tells a finished wait from one that timed out.
        auto wait = [&](const std::function<bool()>& done) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
            while (!done() && std::chrono::steady_clock::now() < until) {
                app.library_desk().trim_intake();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return done();
        };
        // Covers three failures: no work was made, the preview didn't arrive in time, or the open
        // clip was dropped. The wait also ends when open is cleared, which is why open has to be
        // tested again after it.
        if (!work || !wait([&] { return !work->open || !work->open->waiting; }) || !work->open) {
            statuses.print_new(app);
            std::fprintf(stderr, "trim: %s couldn't be opened for trim\n", file.c_str());
            exit_code = 1;
        } else {
            std::printf("opened: %s\n", app::format_time(work->open->length).c_str());
            if (png) {
                // The points as the tab's rows set them.
                app::ui::TrimRows points;
                points.in = in;
                points.out_set = out.has_value();
                // Without --out the end of the clip stands in, and out_set records that it wasn't
                // chosen. A 12-second clip with --in 3 has the points 3 and 12, with out_set
                // false.
                points.out = out.value_or(work->open->length);
                // The points go in before the first frame, so the PNG shows them.
                app.library_desk().carry_out_trim_rows(points);
                PanelRunner runner(420, 420, *png, false);
                if (runner.failure()) {
                    std::fprintf(stderr, "trim: %s\n", runner.failure()->c_str());
                    return 1;
                }
                app::ui::Recorder drawn;
                // The wait for sound peaks stops after 300 frames, which at 30 ms of sleep each is
                // at least nine seconds, so a clip that never gives peaks can't hold the run. The
                // wait for the frame grab has no such limit.
                auto body = [&] { app.library_desk().trim_tab(); };
                // The frames and the sound fill in while ffmpeg reads the clip.
                for (int frame = 0; frame < 3 || (work->open->grab && work->open->grab->running()) ||
                                    (work->open->video && work->open->peaks.empty() && frame < 300);
                     ++frame) {
                    app.library_desk().trim_intake();
                    runner.frame(body, drawn);
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                }
                runner.frame(body, drawn);
                if (!runner.write_png()) exit_code = 1;
                // Done while the runner, and so its GL context, still exists; the runner goes at
                // the end of this block.
                app.library_desk().drop_trim_thumbs();
            }
            app.library_desk().request_trim(in, out.has_value(), out.value_or(work->open->length));
            // The answer isn't used: if the cut is still running after five minutes, the shot is
            // printed as it stands.
            wait([&] { return !work->trimming; });
            statuses.print_new(app);
            // add_shot put the clip in the first row, and the shot is looked up again here because
            // the trim changes the show's copy, not the local one.
            const auto& row = app.show().layers.front().shots;
            const auto& trimmed = row.back();
            std::printf("shot: %s | in %s | out %s | original %s\n", trimmed.source_ref.c_str(),
                        fmt::format("{}", trimmed.time_in).c_str(),
                        trimmed.time_out ? fmt::format("{}", *trimmed.time_out).c_str() : "—",
                        trimmed.original_source_ref ? trimmed.original_source_ref->c_str() : "—");
        }
        return exit_code;
    });
}

// The Picture tab's road on an image shot of FILE: the Library's Edit stages it, the tab is drawn
// (to PNG under an X display), its apply composes the picture and the answer lands on the shot.
int run_picture(const fs::path& file, const show::Crop& crop, const std::optional<show::FillMode>& fill,
                const std::optional<fs::path>& png) {
    return with_run_app("picture", [&](App& app, StatusPrinter& statuses) {
        int exit_code = 0;
        add_shot(app, app::Shot::make("Picture", show::SourceType::Image, file.string()));
        // The tab's texture is made where the drawing's GL context is current.
        std::optional<PanelRunner> runner;
        // The failure check comes before the picture is staged, so an unusable display ends the
        // run with nothing to clear up.
        if (png) {
            runner.emplace(640, 480, *png, false);
            if (runner->failure()) {
                std::fprintf(stderr, "picture: %s\n", runner->failure()->c_str());
                return 1;
            }
        }
        app.library_desk().library_item_actions(library_table::action::Edit{file, media::MediaKind::Picture});
        auto& library = app.library_desk();
        // Edit gives no answer of its own, so the staged picture is the sign that it worked. The
        // statuses are printed first, as they may say why it didn't.
        if (!library.staged_picture()) {
            statuses.print_new(app);
            std::fprintf(stderr, "picture: %s couldn't be staged\n", file.c_str());
            exit_code = 1;
        } else {
            // Set before any frame is drawn, so the PNG and the prepared picture use the same crop
            // and fill.
            library.frame_staged_picture(crop, fill);
            if (runner) {
                // The tab's picture comes from the texture cache once decoded.
                app::ui::Recorder drawn;
                auto body = [&] { app.library_desk().picture_tab(); };
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                // At least three frames are drawn, then more until the texture is there or twenty
                // seconds have passed. The staged picture is asked for again on each turn because
                // drawing the tab may drop it.
                for (int frame = 0; frame < 3 || (library.staged_picture() && !library.staged_picture()->state.texture &&
                                                  std::chrono::steady_clock::now() < until);
                     ++frame) {
                    runner->frame(body, drawn);
                    app.texture_upkeep();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                runner->frame(body, drawn);
                if (!runner->write_png()) exit_code = 1;
                app.release_textures();  // while their GL context is still there
            }
            // Asked again rather than kept from above, since the frames drawn in between may have
            // dropped the picture.
            const auto* staged = library.staged_picture();
            if (!staged) {
                statuses.print_new(app);
                std::fprintf(stderr, "picture: %s couldn't be shown\n", file.c_str());
                return 1;
            }
            // The fill is read from the staged state and not from the argument, which is empty
            // when --fill was left out.
            library.apply_prepared_picture(app::PrepareRequest{staged->state.source_path, crop, staged->state.fill});
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            // Composing goes on in the background and its result reaches the shot through
            // picture_intake, so the loop has to keep calling it. After a minute the shot is
            // printed as it is.
            while (library.picture_work_if_made()->composer.in_flight() > 0 && std::chrono::steady_clock::now() < until) {
                app.library_desk().picture_intake();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            statuses.print_new(app);
            const auto& shot = app.show().layers.front().shots.back();
            std::printf("shot: %s | original %s\n", shot.source_ref.c_str(),
                        shot.original_source_ref ? shot.original_source_ref->c_str() : "—");
        }
        return exit_code;
    });
}

// The media viewer's road on FILE: the file view's "▶" goes through the App's media_preview and
// the frame's upkeep ticks the viewer, headless, for `seconds` of wall time.
// Whether the process is still a child of this one (a zombie not reaped yet counts).
bool still_our_child(pid_t pid) {
    // Linux keeps a process's state and parent here. When the process is gone the file can't be
    // opened, the text is empty and the answer is false.
    std::ifstream stat(fmt::format("/proc/{}/stat", pid));
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in brackets and may hold spaces or brackets itself, so the fields
    // are counted from the last one. "123 (a) b) S 77" gives the state S and the parent 77.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(text.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    // Comparing the parent also rules out a number that the system has since given to a process of
    // someone else.
    return parent == ::getpid();
}

// A file of the Library as the file view holds it once measured, and what its ▶ opens.
struct ViewedFile {
    // Both halves are filled from one measurement, so what the table shows and what the viewer
    // opens agree on length, size and sound.
    library_table::LibraryItem item;
    media_viewer::MediaOpen open;
};
std::optional<ViewedFile> viewed_file(App& app, const fs::path& file) {
    const auto kind = media::media_kind_of(file);
    // A file of no known kind has an empty kind, which differs from both values and is refused
    // here as well. After this test kind can be dereferenced.
    if (kind != media::MediaKind::Video && kind != media::MediaKind::Audio) {
        std::fprintf(stderr, "viewer: %s is not a video or sound file\n", file.c_str());
        return std::nullopt;
    }
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The ffmpeg path comes from the App's settings, as in the App itself, whereas the probe
    // command passes none. The file's time is given as 0, because this result is not stored.
    auto info = library::probe_media_file(file, *kind, ec ? 0 : size, 0, app.settings().ffmpeg_path);
    if (!info) {
        std::fprintf(stderr, "viewer: %s couldn't be measured: %s\n", file.c_str(), info.error().c_str());
        return std::nullopt;
    }
    ViewedFile viewed;
    auto& item = viewed.item;
    item.path = file;
    item.file_name = file.filename().string();
    item.display_name = file.stem().string();
    item.kind = *kind;
    item.length = info->duration;
    item.frame_rate = info->fps;
    item.width = info->width;
    item.height = info->height;
    item.audio = info->audio;
    // Set by hand because this item never goes through the Library's own measuring.
    item.measured = true;
    auto& open = viewed.open;
    open.path = file.string();
    open.duration = info->duration;
    open.frame_rate = info->fps;
    open.width = info->width;
    open.height = info->height;
    open.has_video = *kind == media::MediaKind::Video;
    // A sound file counts as having sound even if the measurement gave no audio details.
    open.has_audio = info->audio.has_value() || *kind == media::MediaKind::Audio;
    return viewed;
}

// Presses play through the file view, then ticks the viewer on the wall clock, printing the time
// as it changes. With a second file the loop runs a second stretch of the same length on it. The
// closing lines report the viewer's final state and the last action.
int run_viewer(const fs::path& file, double seconds, std::optional<double> seek, std::optional<double> pause_at,
               const std::optional<fs::path>& png, const std::optional<fs::path>& then) {
    return with_run_app("viewer", [&](App& app, StatusPrinter& statuses) {
        const auto first = viewed_file(app, file);
        if (!first) return 1;
        std::optional<ViewedFile> second;
        // The second file is measured before the first one plays, so a bad one fails at once and
        // not after the first stretch.
        if (then && !(second = viewed_file(app, *then))) return 1;
        const auto& item = first->item;
        // The file view's own table of the one file, focused in the Library as a click does.
        library_table::LibraryTab tab;
        tab.items = {item};
        tab.focused = file;
        (void)app.library_desk().focus_library_file(file);
        std::optional<PanelRunner> runner;
        if (png) {
            runner.emplace(420, 420, *png, false);
            if (runner->failure()) {
                std::fprintf(stderr, "viewer: %s\n", runner->failure()->c_str());
                return 1;
            }
        }
        // body passes the bare pointer on, so host must stay alive as long as frames are drawn.
        auto host = app.library_desk().media_host();
        std::optional<fs::path> removal;
        app::ui::LibraryEvents events;
        // The file view doesn't act on a press itself: it adds to events, and the code below hands
        // those to the desk.
        auto body = [&] { app::ui::file_view(tab, app::ui::FileFor{"Clip"}, 120, removal, events, host.get()); };
        app::ui::Recorder drawn;
        std::string last = "none";
        auto apply = [&](const media_viewer::ViewerAction& act, const char* name) {
            app.library_desk().library_item_actions(library_table::action::Viewer{act});
            last = name;
        };
        // The press of "▶" in the file view itself.
        drawn.press.insert("▶");
        // One frame is enough to register the press. Without a PNG it is drawn by a runner with no
        // output file, which is gone again before playback starts.
        if (runner) runner->frame(body, drawn);
        else {
            PanelRunner headless(420, 420, std::nullopt, false);
            headless.frame(body, drawn);
        }
        // The events are cleared once they are handed over, so the frames drawn later for the PNG
        // don't bring them up again.
        for (auto& event : events) app.library_desk().library_item_actions(event);
        if (!events.empty()) last = "play";
        events.clear();
        // A press that found no button gives no events and no error, so the missing viewer is how
        // it shows.
        if (!app.library_desk().media_viewer()) {
            std::fprintf(stderr, "viewer: the file view's play made no viewer\n");
            return 1;
        }
        const auto& open = first->open;
        if (seek) apply(media_viewer::viewer_action::Seek{open, *seek}, "seek");
        // The clock starts after the play and the seek, so the time spent opening the file is not
        // taken from the stretch.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string shown;
        bool paused = false;
        bool ended_seen = false;
        // Gathered on each tick and not just once, because the viewer may start new processes as
        // it goes. A set keeps each number once.
        std::set<pid_t> first_children;
        // There is no loop condition: the run ends when the last stretch is over or the viewer is
        // gone. swapped makes sure the second file is started just once.
        for (bool swapped = false;;) {
            if (std::chrono::steady_clock::now() >= until) {
                if (!second || swapped) break;
                // The second file replaces the first, as a click on it and its ▶ do.
                swapped = true;
                tab.items = {second->item};
                tab.focused = second->item.path;
                (void)app.library_desk().focus_library_file(second->item.path);
                // Play comes after the table and the focus have moved to the second file, the
                // order in which a user would do it.
                apply(media_viewer::viewer_action::Play{second->open}, "play");
                // Counted straight after Play, with no upkeep in between, so it shows what the
                // replacement itself left behind.
                std::size_t left = 0;
                for (pid_t pid : first_children) left += still_our_child(pid) ? 1 : 0;
                std::printf("children of the first: %zu\n", left);
                // Flushed because stdout is buffered when it goes to a pipe, and a reader there
                // should see the lines as they happen.
                std::fflush(stdout);
                until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
                // With both flags cleared, --pause-at works on the second file too. The seek is
                // not repeated.
                paused = ended_seen = false;
                continue;
            }
            // The upkeep is what moves the viewer on, so it runs before the position is read.
            app.library_desk().viewer_upkeep();
            const auto* viewer = app.library_desk().media_viewer();
            if (!viewer) break;
            if (!swapped)
                for (pid_t pid : viewer->child_pids()) first_children.insert(pid);
            const auto text = fmt::format("time: {} / {}", media_viewer::format_time(viewer->position()),
                                          viewer->duration() ? media_viewer::format_time(*viewer->duration()) : "—");
            // The loop turns about every 15 ms, and comparing the text keeps ticks that show the
            // same time from printing again.
            if (text != shown) {
                std::printf("%s\n", text.c_str());
                std::fflush(stdout);
                shown = text;
            }
            // Tested with >= because a tick may step over the exact second. With --pause-at 2, a
            // tick at 1.99 and the next at 2.01 pause at 2.01.
            if (pause_at && !paused && viewer->position() >= *pause_at) {
                apply(media_viewer::viewer_action::Pause{}, "pause");
                paused = true;
            }
            // A viewer that stopped without being paused from here counts as ended. It is noted
            // once for each file and takes the place of the last action's name.
            if (!viewer->playing() && !paused && !ended_seen) {
                ended_seen = true;
                last = "ended";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        if (runner) {
            for (int frame = 0; frame < 2; ++frame) runner->frame(body, drawn);
            if (!runner->write_png()) return 1;
        }
        statuses.print_new(app);
        // The viewer can be gone by now, in which case just the last action is printed.
        if (const auto* viewer = app.library_desk().media_viewer()) {
            std::printf("pictures: %llu\n", static_cast<unsigned long long>(viewer->pictures_shown()));
            if (viewer->sound_note()) std::printf("sound: %s\n", viewer->sound_note()->c_str());
            if (viewer->error()) std::printf("error: %s\n", viewer->error()->c_str());
        }
        std::printf("last action: %s\n", last.c_str());
        return 0;
    });
}

// Takes a whole, finite number of zero or more. "1.5" is 1.5, while "1.5s" is refused because stof
// used three of its four characters. "-1", "nan" and "inf" fail the tests, and an empty text or an
// overflow throws and gives nothing.
std::optional<float> seconds_value(const std::string& text) {
    try {
        std::size_t used = 0;
        const float value = std::stof(text, &used);
        if (used != text.size() || !(value >= 0) || !std::isfinite(value)) return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

DevCommand picture_command("picture",
                            "picture FILE [--crop L,R,T,B] [--fill crop|solid|blurred] [--png FILE] the Picture tab's "
                            "prepared picture of FILE for an image shot",
                            [](const std::vector<std::string>& args) -> int {
                                if (args.empty()) return 2;
                                show::Crop crop;
                                std::optional<show::FillMode> fill;
                                std::optional<fs::path> png;
                                for (std::size_t i = 1; i < args.size(); ++i) {
                                    if (args[i] == "--png" && i + 1 < args.size()) {
                                        png = fs::absolute(args[++i]);
                                    } else if (args[i] == "--fill" && i + 1 < args.size()) {
                                        const std::string name = args[++i];
                                        if (name == "crop") fill = show::FillMode{show::FillMode::None{}};
                                        else if (name == "solid") fill = show::FillMode{show::FillMode::SolidColor{}};
                                        else if (name == "blurred") fill = show::FillMode{show::FillMode::BlurredCopy{}};
                                        else {
                                            // This answers 1 and not 2 because it has its own
                                            // message, which says more than the usage line would.
                                            std::fprintf(stderr, "picture: --fill takes crop, solid or blurred, not %s\n",
                                                         name.c_str());
                                            return 1;
                                        }
                                    } else if (args[i] == "--crop" && i + 1 < args.size()) {
                                        unsigned l = 0, r = 0, t = 0, b = 0;
                                        char end = 0;
                                        // The extra %c catches anything after the fourth number:
                                        // "1,2,3,4" gives four conversions, "1,2,3,4x" gives five
                                        // and "1,2,3" gives three, so just the first passes.
                                        if (std::sscanf(args[++i].c_str(), "%u,%u,%u,%u%c", &l, &r, &t, &b, &end) != 4) {
                                            std::fprintf(stderr, "picture: --crop takes L,R,T,B pixels, not %s\n", args[i].c_str());
                                            return 1;
                                        }
                                        crop = show::Crop{l, r, t, b};
                                    } else {
                                        return 2;
                                    }
                                }
                                const fs::path file = fs::absolute(args[0]);
                                if (!fs::is_regular_file(file)) {
                                    std::fprintf(stderr, "picture: %s is not a file\n", args[0].c_str());
                                    return 1;
                                }
                                return run_picture(file, crop, fill, png);
                            });

DevCommand trim_command("trim",
                        "trim FILE --in S [--out S] [--png FILE] [--show FILE] [--connect] the Trim tab's cut of FILE "
                        "for a video shot; --connect makes the shot in your OBS (settings from HOME)",
                        [](const std::vector<std::string>& args) -> int {
                            if (args.empty()) return 2;
                            std::optional<float> in, out;
                            std::optional<fs::path> png, show;
                            bool connect = false;
                            for (std::size_t i = 1; i < args.size(); ++i) {
                                if (args[i] == "--png" && i + 1 < args.size()) {
                                    png = fs::absolute(args[++i]);
                                    continue;
                                }
                                if (args[i] == "--show" && i + 1 < args.size()) {
                                    show = fs::absolute(args[++i]);
                                    continue;
                                }
                                if (args[i] == "--connect") {
                                    connect = true;
                                    continue;
                                }
                                // An unknown option and a missing value both get the usage answer.
                                // The value is looked at only after this test has shown that it is
                                // there.
                                if ((args[i] != "--in" && args[i] != "--out") || i + 1 >= args.size()) return 2;
                                auto value = seconds_value(args[i + 1]);
                                if (!value) {
                                    std::fprintf(stderr, "trim: %s takes seconds, not %s\n", args[i].c_str(),
                                                 args[i + 1].c_str());
                                    return 1;
                                }
                                (args[i] == "--in" ? in : out) = value;
                                ++i;
                            }
                            // --in is required, while a missing --out stands for the end of the
                            // clip.
                            if (!in) return 2;
                            std::error_code ec;
                            const fs::path file = fs::absolute(args[0], ec);
                            if (!fs::is_regular_file(file, ec)) {
                                std::fprintf(stderr, "trim: %s is not a file\n", args[0].c_str());
                                return 1;
                            }
                            if (show && !fs::is_regular_file(*show, ec)) {
                                std::fprintf(stderr, "trim: %s is not a show file\n", show->c_str());
                                return 1;
                            }
                            if (connect) return run_trim_on_obs(file, *in, out, show);
                            // A show file is used on the OBS path alone, so without --connect it
                            // is refused rather than quietly ignored.
                            if (show) {
                                std::fprintf(stderr, "trim: --show needs --connect\n");
                                return 2;
                            }
                            return run_trim(file, *in, out, png);
                        });

DevCommand viewer_command(
    "viewer",
    "viewer FILE --seconds S [--seek S] [--pause-at S] [--then FILE2] [--png FILE] the media viewer playing FILE "
    "headless; --then: FILE2 replaces it after S seconds and plays S seconds, and \"children of the first: N\" "
    "counts the first's ffmpeg children still not reaped",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty()) return 2;
        std::optional<float> seconds, seek, pause_at;
        std::optional<fs::path> png, then;
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--png" && i + 1 < args.size()) {
                png = fs::absolute(args[++i]);
                continue;
            }
            if (args[i] == "--then" && i + 1 < args.size()) {
                std::error_code ec;
                then = fs::absolute(args[++i], ec);
                // Checked while parsing, so a missing second file is reported before an App is
                // opened.
                if (!fs::is_regular_file(*then, ec)) {
                    std::fprintf(stderr, "viewer: %s is not a file\n", args[i].c_str());
                    return 1;
                }
                continue;
            }
            if ((args[i] != "--seconds" && args[i] != "--seek" && args[i] != "--pause-at") || i + 1 >= args.size())
                return 2;
            auto value = seconds_value(args[i + 1]);
            if (!value) {
                std::fprintf(stderr, "viewer: %s takes seconds, not %s\n", args[i].c_str(), args[i + 1].c_str());
                return 1;
            }
            (args[i] == "--seconds" ? seconds : args[i] == "--seek" ? seek : pause_at) = value;
            ++i;
        }
        // --seconds is required because it is what ends the playback.
        if (!seconds) return 2;
        std::error_code ec;
        const fs::path file = fs::absolute(args[0], ec);
        if (!fs::is_regular_file(file, ec)) {
            std::fprintf(stderr, "viewer: %s is not a file\n", args[0].c_str());
            return 1;
        }
        // The options are parsed as floats and widened here, with an absent one staying absent.
        auto as_double = [](std::optional<float> v) { return v ? std::optional<double>(*v) : std::nullopt; };
        return run_viewer(file, *seconds, as_double(seek), as_double(pause_at), png, then);
    });

DevCommand library_command(
    "library",
    "library DIR [--canvas WxH] [--rename REL NAME]… [--trash REL]… [--sort name|shape|length|inuse [--desc]]\n"
    "            [--shot video|picture|colour|sound|mic|title|lower-third|backing NAME]… [--select NAME]…\n"
    "            [--use REL]… [--pick REL]… [--search TEXT] [--filter KIND|SHAPE|fills|bars|has-sound|silent]…\n"
    "            [--tiles] [--png FILE]\n"
    "                                    the Library of DIR as the open show's media folder, each action applied\n"
    "                                    in order as the Library tab applies it: --shot adds a shot to the first\n"
    "                                    row and selects it (a backing goes with the last title), --use is the\n"
    "                                    file view's Replace, --pick a click on the file in the list; --tiles\n"
    "                                    prints each tile with its poster's size",
    [](const std::vector<std::string>& args) -> int {
        const auto parsed = library_args(args);
        if (!parsed) return 2;
        // The message was printed while the arguments were parsed. Stopping here means that one
        // file outside the folder keeps the whole run, its good actions included, from starting.
        if (parsed->refused) return 1;
        std::error_code ec;
        // Checked before the App is opened, so a mistyped path isn't taken for a new show's
        // folder.
        if (!fs::is_directory(parsed->folder, ec)) {
            std::fprintf(stderr, "library: %s is not a folder\n", parsed->folder.c_str());
            return 1;
        }
        // The root directory has no last part to name a show after.
        if (!parsed->folder.has_filename()) {
            std::fprintf(stderr, "library: %s can't be a show's media folder\n", parsed->folder.c_str());
            return 1;
        }
        return run_library(*parsed);
    });

}  // namespace
