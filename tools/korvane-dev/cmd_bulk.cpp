// bulk: Bulk Media from the command line. `import` runs the import worker as a drop does and
// prints its summary; `list` lists and measures the folder as the media library does and prints
// the window's visible rows and facet counts; `copy` ticks rows and copies them into the show
// as the frame does, printing the window's notice.
#include "command.h"

#include "app/app.h"
#include "app/show_files/show_file_desk.h"
#include "app/bulk_media/bulk_entries.h"
#include "app/bulk_media/bulk_media_desk.h"
#include "app/bulk_media/bulk_media_state.h"
#include "app/harness/panel_runner.h"
#include "app/library/library_desk.h"
#include "app/show/library_usage.h"
#include "app/library/media_library.h"
#include "app/library/poster_shelf.h"
#include "app/ui/texture_cache.h"
#include "app/ui/widgets.h"
#include "bulk_media/bulk_import.h"
#include "bulk_media/bulk_model.h"
#include "bulk_media/copy_to_show.h"
#include "library/library_item.h"
#include "library/path_keys.h"
#include "media/shape_class.h"
#include "run_folder.h"
#include "run_only_store.h"
#include "settings/settings_file.h"
#include "ui/headless.h"

#include <fmt/format.h>

#include <imgui.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace bmw = bulk_media_window;

// Runs Bulk Media from arguments: import calls the import worker directly, list and copy fill a
// window model in Loaded without drawing it, and window draws the App's own window frame by frame.
// One BulkArgs is filled by parse_bulk_args before the subcommand is chosen, and the chosen
// function reads what it needs from it. For list and copy, load_bulk must run before
// prepare_model, because the visible rows and facet counts are worked out from the loaded entries.
// The window path instead lets settle run the App's upkeep and drawing until its background work
// is done.
struct BulkArgs {
    std::optional<fs::path> bulk;
    std::optional<fs::path> show;
    std::vector<std::string> rest;  // paths of import
    std::string search;
    std::vector<std::string> facets;
    std::optional<std::string> sort;
    bool desc = false;
    bool tiles = false;
    std::vector<std::size_t> ticks;
    std::vector<std::string> presses;
    std::optional<fs::path> png;
};

// Answers the exit code on a bad argument (2: usage, 1: a bad value).
std::optional<int> parse_bulk_args(const std::vector<std::string>& args, std::size_t from, BulkArgs& out) {
    for (std::size_t i = from; i < args.size(); ++i) {
        const auto& a = args[i];
        // Moves i on to the option's value, so the loop's own ++i then steps past it. It may run
        // only once per option, as a second call would eat the next argument. An option that comes
        // last has no value, and the parse answers 2.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--bulk" || a == "--show" || a == "--search" || a == "--facet" || a == "--sort" || a == "--press" ||
            a == "--png") {
            auto v = value();
            if (!v) return 2;
            if (a == "--bulk") out.bulk = fs::path(*v);
            else if (a == "--show") out.show = fs::path(*v);
            else if (a == "--search") out.search = *v;
            else if (a == "--facet") out.facets.push_back(*v);
            else if (a == "--press") out.presses.push_back(*v);
            else if (a == "--png") out.png = fs::path(*v);
            else out.sort = *v;
        } else if (a == "--desc") {
            out.desc = true;
        } else if (a == "--tiles") {
            out.tiles = true;
        } else if (a == "--tick") {
            // Takes every word up to the next one that starts with "--", so "--tick 0 2 --sort
            // name" adds rows 0 and 2 and leaves --sort to the outer loop.
            while (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                const auto& n = args[++i];
                // These checks come before std::stoul so that it can't throw: it gets digits only,
                // and nine of them make at most 999999999, which fits even a 32-bit unsigned long.
                // A word such as -1 has a single dash, so it reaches this check and is refused
                // here.
                if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 9) {
                    std::fprintf(stderr, "bulk: --tick takes row numbers, not \"%s\"\n", n.c_str());
                    return 1;
                }
                out.ticks.push_back(static_cast<std::size_t>(std::stoul(n)));
            }
        } else if (a.starts_with("--")) {
            return 2;
        } else {
            out.rest.push_back(a);
        }
    }
    // The subcommands dereference args.bulk without asking again, so a parse that succeeds must
    // have set it. The show folder stays optional here; copy asks for it itself.
    if (!out.bulk) return 2;
    return std::nullopt;
}

// The folder must be there and be a folder.
bool bulk_folder_ok(const char* flag, const fs::path& folder) {
    // The error_code overload makes a missing path or a failed lookup answer false instead of
    // throwing.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    std::fprintf(stderr, "bulk: %s %s is not a folder\n", flag, folder.c_str());
    return false;
}

// Matches the whole name, case included: "length" finds a column, "Length" and "len" answer
// nullopt. The callers decide what an unknown name means.
std::optional<bmw::BulkColumn> bulk_column_named(const std::string& name) {
    static const std::pair<const char*, bmw::BulkColumn> names[] = {
        {"name", bmw::BulkColumn::Name},     {"kind", bmw::BulkColumn::Kind},     {"resolution", bmw::BulkColumn::Resolution},
        {"shape", bmw::BulkColumn::Shape},   {"length", bmw::BulkColumn::Length}, {"sound", bmw::BulkColumn::Sound},
        {"format", bmw::BulkColumn::Format}, {"size", bmw::BulkColumn::Size},     {"added", bmw::BulkColumn::Added},
        {"inshow", bmw::BulkColumn::InShow}};
    for (const auto& [text, column] : names)
        if (name == text) return column;
    return std::nullopt;
}

// "Kind=Video", "Shape=16:9", "Resolution=1920x1080", "Sound=HasSound", "Purpose=Music",
// "Folder=Video" (empty: the top), "NotInShow=yes".
bool apply_bulk_facet(bmw::BulkFilter& filter, const std::string& facet) {
    // Splits at the first '=', so a later one stays in the value: "Folder=a=b" gives the folder
    // "a=b", and "Folder=" gives the empty name that stands for the top.
    const auto eq = facet.find('=');
    if (eq == std::string::npos) return false;
    const std::string name = facet.substr(0, eq), value = facet.substr(eq + 1);
    if (name == "Kind") {
        for (auto kind : {media::MediaKind::Video, media::MediaKind::Audio, media::MediaKind::Picture, media::MediaKind::Text})
            if (media::kind_label(kind) == value) {
                filter.kinds.push_back(kind);
                return true;
            }
        return false;
    }
    if (name == "Shape") {
        if (!media::shape_label_rank(value)) return false;
        filter.shapes.push_back(value);
        return true;
    }
    if (name == "Resolution") {
        unsigned w = 0, h = 0;
        char x = 0;
        // All three conversions must succeed: "1920x1080" gives 1920, 'x' and 1080. "1920" stops
        // after one, "1920:1080" gets three but fails on the separator, and "0x1080" fails on the
        // zero side.
        if (std::sscanf(value.c_str(), "%u%c%u", &w, &x, &h) != 3 || x != 'x' || w == 0 || h == 0) return false;
        filter.resolutions.emplace_back(w, h);
        return true;
    }
    if (name == "Sound") {
        // Sound holds a single choice, so a later Sound facet replaces an earlier one, while
        // kinds, shapes, resolutions, purposes and folders add up over repeated --facet options.
        if (value == "HasSound") filter.sound = bmw::SoundChoice::HasSound;
        else if (value == "Silent") filter.sound = bmw::SoundChoice::Silent;
        else return false;
        return true;
    }
    if (name == "Purpose") {
        filter.purposes.push_back(value);
        return true;
    }
    if (name == "Folder") {
        filter.folders.push_back(value);
        return true;
    }
    if (name == "NotInShow" && value == "yes") {
        filter.not_in_show = true;
        return true;
    }
    return false;
}

// The media library of the two folders, listed and measured as the App's is.
struct Loaded {
    app::MediaLibrary library{[](const std::string& text, bool) { std::fprintf(stderr, "%s\n", text.c_str()); }};
    bmw::BulkMediaWindow window;
};

// Starts the scans, then does the App's part by calling intake on this thread until neither the
// library nor its bulk side is busy. There is no time limit, so it returns only with finished
// listings, and the window's entries are built from those at the end.
void load_bulk(Loaded& loaded, const BulkArgs& args) {
    auto& library = loaded.library;
    library.rescan_bulk(args.bulk);
    if (args.show) library.rescan_show(args.show);
    while (library.busy() || library.bulk_busy()) {
        library.intake(std::chrono::steady_clock::now());
        // Asked again after the intake so that the call which finishes the work leaves at once
        // instead of sleeping another 20 ms.
        if (library.busy() || library.bulk_busy()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    app::refresh_bulk_entries(loaded.window, library);
}

std::string dash_or_text(const std::optional<std::string>& text) { return text.value_or("—"); }

// Walks window.visible, which holds indexes into window.entries in the order shown. A row's place
// in this output, counted from 0, is the number that --tick of copy takes, as long as copy is
// given the same search, facets and sort.
void print_bulk_rows(const bmw::BulkMediaWindow& window, bool tiles) {
    for (const auto index : window.visible) {
        const auto& e = window.entries[index];
        std::optional<std::string> shape;
        // The measured sides decide first; a text file is called "Text" only when they give no
        // shape class, and other kinds without one get the dash.
        if (auto s = media::shape_class(e.width, e.height)) shape = std::string(*s);
        else if (e.kind == media::MediaKind::Text) shape = "Text";
        const bool timed = e.kind == media::MediaKind::Video || e.kind == media::MediaKind::Audio;
        // Both sides must be known: a width or height of 0 prints the dash instead of a size such
        // as 1920×0.
        const auto res = e.width && e.height ? std::optional(fmt::format("{}×{}", e.width, e.height)) : std::nullopt;
        const auto length = timed && e.duration ? std::optional(library_table::length_text(*e.duration)) : std::nullopt;
        if (tiles) {
            std::printf("tile: %s | %s\n", e.display_name.c_str(), e.file_name.c_str());
            continue;
        }
        std::printf("row: %s | %s | %s | %s | %s | %s\n", e.display_name.c_str(), std::string(media::kind_label(e.kind)).c_str(),
                    dash_or_text(shape).c_str(), dash_or_text(res).c_str(), dash_or_text(length).c_str(), e.in_show ? "✓" : "");
    }
}

// The label function turns one item into its text, so lists of different item types share one line
// format, such as "facet Kind: Video 3 · Audio 1". An empty list still prints its title, with
// nothing after the colon.
template <class List, class Label>
void print_one_facet(const char* title, const List& list, Label label) {
    std::vector<std::string> parts;
    for (const auto& item : list) parts.push_back(label(item));
    std::printf("facet %s: %s\n", title, fmt::format("{}", fmt::join(parts, " · ")).c_str());
}

void print_bulk_facets(const bmw::BulkFacets& f) {
    print_one_facet("Kind", f.kinds, [](const auto& k) { return fmt::format("{} {}", media::kind_label(k.first), k.second); });
    print_one_facet("Shape", f.shapes, [](const auto& s) { return fmt::format("{} {}", s.first, s.second); });
    print_one_facet("Resolution", f.resolutions, [](const auto& r) { return fmt::format("{}×{} {}", r.width, r.height, r.count); });
    // The casts make the arguments match %llu whatever integer type the counts have.
    std::printf("facet Sound: Has sound %llu · Silent %llu\n", static_cast<unsigned long long>(f.with_sound),
                static_cast<unsigned long long>(f.silent));
    print_one_facet("Purpose", f.purposes, [](const auto& p) { return fmt::format("{} {}", p.first, p.second); });
    std::printf("facet This show: Not in it yet %llu\n", static_cast<unsigned long long>(f.not_in_show));
    print_one_facet("Folder", f.folders, [](const auto& d) {
        return fmt::format("{} {}", d.first.empty() ? std::string("Top of the folder") : d.first + "/", d.second);
    });
}

// Parses the filter and sort of `list` and `copy` into the window and brings its model up to date.
bool prepare_model(Loaded& loaded, const BulkArgs& args) {
    auto& window = loaded.window;
    window.filter.search = args.search;
    for (const auto& facet : args.facets)
        if (!apply_bulk_facet(window.filter, facet)) {
            std::fprintf(stderr, "bulk: --facet %s names no facet value (Kind=, Shape=, Resolution=WxH, Sound=, Purpose=, Folder=, NotInShow=yes)\n",
                         facet.c_str());
            return false;
        }
    // Without --sort the window keeps the order it was built with, and --desc alone changes
    // nothing, because it is read only together with a column.
    if (args.sort) {
        const auto column = bulk_column_named(*args.sort);
        if (!column) {
            std::fprintf(stderr, "bulk: --sort %s names no column\n", args.sort->c_str());
            return false;
        }
        window.sort = {args.desc, *column};
    }
    window.view = args.tiles ? bmw::BulkView::Tiles : bmw::BulkView::List;
    // Must come after the filter, sort and view are set and before anything reads window.visible
    // or window.facets, which the callers print and index right after this function.
    window.refresh_model();
    return true;
}

int bulk_import_command(const BulkArgs& args) {
    if (args.rest.empty()) return 2;
    if (!bulk_folder_ok("--bulk", *args.bulk)) return 1;
    std::vector<fs::path> sources;
    // All the paths are checked before the worker starts, so one missing path ends the command
    // with nothing copied.
    for (const auto& path : args.rest) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            std::fprintf(stderr, "bulk: %s is not there\n", path.c_str());
            return 1;
        }
        sources.emplace_back(path);
    }
    const auto report = bulk_import::run({*args.bulk, sources, args.show});
    for (const auto& error : report.errors) std::printf("error: %s\n", error.c_str());
    for (const auto& path : report.copied) std::printf("copied: %s\n", path.c_str());
    std::printf("%s\n", bulk_import::summary(report).c_str());
    return 0;
}

int bulk_list_command(const BulkArgs& args) {
    if (!bulk_folder_ok("--bulk", *args.bulk) || (args.show && !bulk_folder_ok("--show", *args.show))) return 1;
    Loaded loaded;
    load_bulk(loaded, args);
    if (!prepare_model(loaded, args)) return 1;
    // Sets the rows left by the search and facets against all loaded entries: "3 of 12 files"
    // means nine are filtered out.
    std::printf("%zu of %zu files\n", loaded.window.visible.size(), loaded.window.entries.size());
    print_bulk_rows(loaded.window, args.tiles);
    print_bulk_facets(loaded.window.facets);
    return 0;
}

int bulk_copy_command(const BulkArgs& args) {
    if (!args.show || args.ticks.empty()) return 2;
    if (!bulk_folder_ok("--bulk", *args.bulk) || !bulk_folder_ok("--show", *args.show)) return 1;
    Loaded loaded;
    load_bulk(loaded, args);
    if (!prepare_model(loaded, args)) return 1;
    auto& window = loaded.window;
    for (const auto n : args.ticks) {
        // Row numbers start at 0, so with 5 rows listed 4 is the last one and 5 is refused. The
        // copy starts only after this loop, so a bad number leaves the show untouched.
        if (n >= window.visible.size()) {
            std::fprintf(stderr, "bulk: --tick %zu: only %zu rows are listed\n", n, window.visible.size());
            return 1;
        }
        // Goes from the row number through visible to the entry, and keeps the entry's path, not
        // its number, as the tick.
        window.ticked.insert(window.entries[window.visible[n]].path.string());
    }
    // As the copy bar sends them: the ticked paths in path order.
    std::vector<std::string> paths(window.ticked.begin(), window.ticked.end());
    // Compares what library::components makes of each path, not the raw strings, so the first
    // component that differs decides.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return library::components(a) < library::components(b);
    });
    auto& library = loaded.library;
    // Works from the listings and indexes that load_bulk has filled, so it depends on that wait
    // having ended.
    const auto result = bmw::copy_to_show(paths, args.show, library.show.listing, library.bulk.index, library.show.index);
    if (result.error) std::printf("error: %s\n", result.error->c_str());
    std::printf("%s\n", result.notice.c_str());
    return 0;
}


// Frames of the App until its listings, measurements and pictures have arrived (20 s at most).
void settle(App& app, PanelRunner* runner, const std::function<void()>& body, app::ui::Recorder& drawn) {
    const auto& library = app.library_desk().media_library();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto waiting = [&] {
        return library.busy() || library.bulk_busy() || (library.posters && library.posters->pending()) ||
               app.textures().pending_count() > 0 || app.bulk_media_desk().bulk_media().import;
    };
    // At least three frames run even if nothing is pending, since waiting() can be false before
    // the body has been drawn and has asked for pictures. Past the time limit the loop just ends,
    // with no error, and the caller goes on with what has arrived.
    for (int frame = 0; frame < 3 || waiting(); ++frame) {
        if (std::chrono::steady_clock::now() > until) break;
        app.library_desk().library_upkeep();
        app.bulk_media_desk().bulk_import_upkeep();
        // Without a runner only the upkeep runs and nothing is drawn.
        if (runner) runner->frame(body, drawn);
        app.texture_upkeep();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The App's own "📦 Bulk Media" window on DIR, with the show's media folder SHOW: each --press
// clicks by label ("bulk tick:NAME", "bulk click:NAME", a button; "dclick LABEL" double-clicks) in a
// frame of its own, the "Preview" window drawn after it; the window's
// notice and the show's Library rows are printed at the end, --png draws the last frame.
int bulk_window_command(const BulkArgs& args) {
    if (!bulk_folder_ok("--bulk", *args.bulk) || (args.show && !bulk_folder_ok("--show", *args.show))) return 1;
    RunFolder run("korvane-dev-bulk");
    if (run.path.empty()) {
        std::fprintf(stderr, "bulk: couldn't make a folder for the run's settings\n");
        return 1;
    }
    // Made absolute first because the parent folder is needed below, and a bare relative name such
    // as "Friday" has an empty parent. Without --show, a folder path inside the run folder stands
    // in for the show's media.
    const fs::path show_folder = args.show ? fs::absolute(*args.show) : run.path / "media" / "Gig";
    RunOnlyStore store;
    settings::SettingsFile settings_file(run.path / "settings.json", store);
    settings::AppSettings settings;
    // The setting names the folder that holds the shows' folders: for --show /shows/Friday it is
    // /shows, and "Friday" becomes the show's name further down.
    settings.media_folder = show_folder.parent_path().string();
    settings.bulk_media_folder = fs::absolute(*args.bulk).string();
    settings_file.save(settings);
    app::Services services = app::default_services();
    // The App gets a pointer only, so settings_file and the store under it must outlive the App.
    // They are declared outside its block for that, and the settings are saved before it is built.
    services.settings_file = &settings_file;
    services.start_process_services = false;
    services.maker_service_origin.clear();
    headless::create_context();
    int exit_code = 0;
    {
        // This block ends the App before ImGui::DestroyContext() runs, so its destructor still has
        // a context. The runner is declared later and so goes before the App.
        App app({}, std::move(services));
        const std::string name = show_folder.filename().string();
        // The show file goes into the run folder, not beside the media: /shows/Friday gives
        // Friday.json there. The folder's name has to be accepted as a show name, or the run ends
        // with 1.
        auto named = app.show_file_desk().write_show(run.path / (name + ".json"), app.show_file_desk().show_format_record(name));
        if (!named) {
            std::fprintf(stderr, "bulk: %s can't be a show's media folder: %s\n", show_folder.c_str(), named.error().c_str());
            exit_code = 1;
        } else {
            std::optional<PanelRunner> runner;
            runner.emplace(1400, 820, args.png, false);
            if (runner->failure()) {
                std::fprintf(stderr, "bulk: %s\n", runner->failure()->c_str());
                exit_code = 1;
            } else {
                app.library_desk().rescan_media_library();
                app.bulk_media_desk().open_bulk_media();
                std::optional<bmw::TableSort> sort;
                if (args.sort)
                    if (auto column = bulk_column_named(*args.sort)) sort = bmw::TableSort{args.desc, *column};
                app.bulk_media_desk().arrange_window(args.search, args.tiles ? std::optional{bmw::BulkView::Tiles} : std::nullopt, sort);
                app::ui::Recorder drawn;
                auto body = [&] {
                    app.bulk_media_desk().draw_bulk_media_window();
                    app.bulk_media_desk().draw_media_preview_window();
                };
                // The listings must be in before the first press, as a label can be pressed only
                // once its row or button is drawn.
                settle(app, &*runner, body, drawn);
                for (const auto& label : args.presses) {
                    // "dclick LABEL" double-clicks, as on the detail pane's picture.
                    const bool double_click = label.starts_with("dclick ");
                    // "dclick " is seven characters long, so "dclick preview picture" leaves
                    // "preview picture" as the label to double-click.
                    if (double_click) drawn.double_press = {label.substr(7)};
                    else drawn.press = {label};
                    runner->frame(body, drawn);
                    // A press that was taken has been cleared from the recorder by the end of the
                    // frame. A label still there matched nothing drawn, and the remaining presses
                    // are dropped because they may build on this one.
                    if (!drawn.press.empty() || !drawn.double_press.empty()) {
                        std::fprintf(stderr, "bulk: nothing \"%s\" to press in the window\n", label.c_str());
                        exit_code = 1;
                        break;
                    }
                    std::printf("pressed %s\n", label.c_str());
                    // Lets an import or new pictures started by this press finish, so the next
                    // label meets the window in its new state.
                    settle(app, &*runner, body, drawn);
                }
                // Also reached after a failed press, so the notice and the Library rows are
                // printed in that case too.
                settle(app, &*runner, body, drawn);
                if (const auto& notice = app.bulk_media_desk().bulk_media().notice) std::printf("notice: %s\n", notice->c_str());
                // Brings the tab's items up to date before the loop below reads them.
                app.library_desk().refresh_library_rows();
                for (const auto& item : app.library_desk().media_library().tab.items)
                    std::printf("library: %s\n", item.display_name.c_str());
                // The picture is written only if every press found its target, and a failed write
                // turns the exit code into 1.
                if (args.png && exit_code == 0 && !runner->write_png()) exit_code = 1;
                // Called while the App, the runner and the ImGui context all still exist.
                app.release_textures();
            }
        }
    }
    ImGui::DestroyContext();
    return exit_code;
}

DevCommand bulk_command(
    "bulk",
    "bulk import --bulk DIR [--show DIR] PATH…   copies files into Bulk Media (and the show) as a drop does\n"
    "  bulk list --bulk DIR [--show DIR] [--search T] [--facet NAME=VALUE]… [--sort COLUMN [--desc]] [--tiles]\n"
    "                                        the Bulk Media window's rows and facet counts\n"
    "  bulk copy --bulk DIR --show DIR --tick N…  ticks listed rows and copies them into the show\n"
    "  bulk window --bulk DIR [--show DIR] [--search T] [--sort COLUMN [--desc]] [--tiles] [--press LABEL]… [--png FILE]\n"
    "                                        the App's Bulk Media window drawn, its buttons pressed by label\n"
    "                                        (\"dclick preview picture\" opens the Preview window)",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty()) return 2;
        BulkArgs parsed;
        // Options are read from index 1, before args[0] is looked at, so all subcommands accept
        // the same options. Words that belong to no option gather in rest, which only import uses;
        // for the others "bulk list extra --bulk DIR" answers 2.
        if (auto bad = parse_bulk_args(args, 1, parsed)) return *bad;
        if (args[0] == "import") return bulk_import_command(parsed);
        if (args[0] == "list") return parsed.rest.empty() ? bulk_list_command(parsed) : 2;
        if (args[0] == "copy") return parsed.rest.empty() ? bulk_copy_command(parsed) : 2;
        if (args[0] == "window") return parsed.rest.empty() ? bulk_window_command(parsed) : 2;
        return 2;
    });

}  // namespace
