// feeds SCRIPT.json [--show FILE] [--rows SCENARIO] [--connect] [--png FILE]: the real App
// without a window (settings from HOME), its rows a scenario's when given, runs a script of
// Feeds-tab steps, its frames at 30 a second, the Feeds tab drawn in a window of its own. It
// prints the feed rows after each step that changed them, the new status lines, every PTZ
// command sent, and at the end each camera shot's presets; --png draws the last frame into FILE
// (needs an X display).
#include "command.h"
#include "app/pictures/picture_desk.h"
#include "headless_run.h"
#include "input_file.h"
#include "interrupt.h"
#include "status_printer.h"

#include "app/app.h"
#include "app/build/build_desk.h"
#include "app/feeds/feeds_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/feeds/feeds_state.h"
#include "app/harness/hidden_gl_window.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"
#include "app/ptz/ptz_panel.h"
#include "app/show/show_model.h"
#include "app/staging/scenario.h"
#include "app/staging/staging_desk.h"
#include "app/ui/widgets.h"
#include "ptz/camera_id.h"
#include "ui/headless.h"

#include <fmt/format.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

// Drives a real App through a JSON list of steps and prints what they change. The whole script is
// checked before the App is built, so the step loop can read the values without testing their
// types again. Each step acts on one of the App's desks, then a frame runs so that the App can
// respond, and then new status lines and changed feed rows are printed. Steps, waits and
// connecting share one frame function, and once the App runs, each return goes through one closing
// function.
struct FeedStep {
    std::string kind;
    nlohmann::json value;
};

// The type is tested first because get<double> throws on a value that is no number. Both ends, 0
// and 1, are allowed.
bool is_fraction(const nlohmann::json& v) { return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1; }

// Returns either the steps or a message about the first one that is wrong. Messages count from 1,
// so script[0] is "step 1".
std::variant<std::vector<FeedStep>, std::string> read_feed_steps(const nlohmann::json& script) {
    if (!script.is_array()) return std::string("the script is not a list of steps");
    std::vector<FeedStep> steps;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const auto& item = script[i];
        const auto where = "step " + std::to_string(i + 1);
        if (!item.is_object() || item.size() != 1) return where + " is not an object of one key";
        const auto& [key, value] = *item.items().begin();
        bool ok = false;
        // A value that passes no test leaves ok false. Whole numbers must be unsigned JSON
        // integers, so -1 and 2.0 are refused. save_preset takes 0 to 4, where 0 is Home, and
        // wait_ms ends at 600000, ten minutes. A pick row of 0 passes here and is refused when the
        // step runs.
        if (key == "tab") ok = value == "feeds";
        else if (key == "view") ok = value == "list" || value == "table";
        else if (key == "choose" || key == "use_in_preview" || key == "press") ok = value.is_string();
        else if (key == "pad_drag") ok = value.is_array() && value.size() == 2 && is_fraction(value[0]) && is_fraction(value[1]);
        else if (key == "zoom") ok = value.is_number() && value.get<double>() >= 1 && value.get<double>() <= 2;
        else if (key == "save_preset") ok = value.is_number_unsigned() && value.get<std::uint64_t>() <= 4;
        else if (key == "pick")
            ok = value.is_array() && value.size() == 3 && value[0].is_number_unsigned() && value[1].is_string() &&
                 value[2].is_string();
        else if (key == "wait_ms") ok = value.is_number_unsigned() && value.get<std::uint64_t>() <= 600000;
        else return where + ": unknown step \"" + key + "\"";
        if (!ok) return where + ": \"" + key + "\" has a value of the wrong kind";
        steps.push_back({key, value});
    }
    return steps;
}

// A pair is printed with one decimal each, as in "12.0,-3.0"; an empty one is "-".
std::string pair_text(const std::optional<show::Pair>& at) {
    return at ? fmt::format("{:.1f},{:.1f}", (*at)[0], (*at)[1]) : "-";
}

// "Home 0.0,0.0 | 1 12.0,-3.0 | 2 - | …", with each slot's zoom when it keeps one.
std::string presets_text(const app::Shot& shot) {
    std::string out = "Home " + pair_text(shot.ptz_home);
    for (std::size_t slot = 1; slot <= 4; ++slot) {
        // The two arrays count differently: ptz_presets has no place for Home, so slot 2 is
        // ptz_presets[1], while ptz_zoom keeps index 0 for Home, so the same slot is ptz_zoom[2].
        out += fmt::format(" | {} {}", slot, pair_text(shot.ptz_presets[slot - 1]));
        // Zooms are kept in hundredths: 150 prints as ×1.50.
        if (shot.ptz_zoom[slot]) out += fmt::format(" ×{:.2f}", *shot.ptz_zoom[slot] / 100.0);
    }
    return out;
}

// The shot of the device that the Feeds tab's PTZ panel works on, with its camera.
struct PanelTarget {
    app::Shot shot;  // a copy, handed back to the show after the step
    ptz::UsbCameraId camera;
    // A copy from the time of the lookup. It gives the pan and tilt ranges for a drag, and the
    // position to save when no aim is known.
    ptz::PtzCameraState state;
};
// Finds the camera behind the device, then a shot that uses it. On failure the comma expression
// fills why and returns nothing, so why holds text only when there is no target.
std::optional<PanelTarget> panel_target(App& app, const std::string& device, std::string& why) {
    const auto camera = app.feeds_desk().ptz_state_of_device(device);
    if (!camera) return why = device + " is no PTZ camera that reported pan and tilt", std::nullopt;
    const app::Shot* found = app.feeds_desk().shot_for_device(device);
    if (!found) return why = "no shot uses " + device, std::nullopt;
    auto at = app.show().find_shot(found->id);
    // at() throws for a camera without an entry, and std::get for an entry of another kind, so
    // both lean on ptz_state_of_device having answered above.
    const auto& entry = app.ptz_desk().camera_moves().camera_states().at(*camera);
    return PanelTarget{app.show().layers[at->first].shots[at->second], *camera, std::get<ptz::PtzCameraState>(entry)};
}

DevCommand feeds_command(
    "feeds",
    "feeds SCRIPT.json [--show FILE] [--rows SCENARIO] [--connect] [--png FILE]  run the App headless (settings from HOME) through Feeds-tab "
    "steps: {\"tab\": \"feeds\"}, {\"view\": \"list\"|\"table\"} (Show or Build mode), {\"choose\": DEVICE}, "
    "{\"pad_drag\": [FX, FY]} (fractions of the pad from its top left), {\"zoom\": Z} (1 to 2), "
    "{\"save_preset\": SLOT}, {\"use_in_preview\": SHOT}, {\"pick\": [ROW, SHOT, DEVICE]} (the device into that "
    "place, ROW from 1), {\"press\": LABEL} (clicks it in the next frame), {\"wait_ms\": N}; prints \"feed: …\" rows, status lines, \"ptz: Aim|Lens …\" commands "
    "and at the end \"presets: SHOT | …\" for each camera shot",
    [](const std::vector<std::string>& args) -> int {
        // The first argument that does not start with "--" is the script. A second one, or an
        // option without its value, is refused as unknown.
        std::optional<std::string> path, show_file, png, scenario_file;
        bool connect = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--connect") connect = true;
            else if (args[i] == "--show" && i + 1 < args.size()) show_file = args[++i];
            else if (args[i] == "--png" && i + 1 < args.size()) png = args[++i];
            else if (args[i] == "--rows" && i + 1 < args.size()) scenario_file = args[++i];
            else if (!path && !args[i].starts_with("--")) path = args[i];
            else return std::fprintf(stderr, "feeds: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        if (!path)
            return std::fprintf(stderr, "usage: korvane-dev feeds SCRIPT.json [--show FILE] [--rows SCENARIO] [--connect] "
                                        "[--png FILE]\n"),
                   2;
        auto text = read_input_text(*path);
        if (!text) return std::fprintf(stderr, "feeds: %s\n", text.error().c_str()), 1;
        // With exceptions turned off, text that is not JSON gives a discarded value, which the
        // next line turns into a message.
        auto script = nlohmann::json::parse(*text, nullptr, false);
        if (script.is_discarded()) return std::fprintf(stderr, "feeds: %s is not JSON\n", path->c_str()), 1;
        auto read = read_feed_steps(script);
        if (auto* why = std::get_if<std::string>(&read)) return std::fprintf(stderr, "feeds: %s\n", why->c_str()), 1;
        const auto steps = std::get<std::vector<FeedStep>>(read);
        // Only tests that the file can be read, so that a wrong path ends the command before the
        // App is built.
        if (show_file && !read_input_text(*show_file))
            return std::fprintf(stderr, "feeds: can't read %s\n", show_file->c_str()), 1;
        // Empty means that --rows was not given. A list, even one without rows, replaces the App's
        // rows further down.
        std::optional<std::vector<app::Layer>> scenario_rows;
        if (scenario_file) {
            auto rows_text = read_input_text(*scenario_file);
            if (!rows_text) return std::fprintf(stderr, "feeds: %s\n", rows_text.error().c_str()), 1;
            const auto scenario = nlohmann::json::parse(*rows_text, nullptr, false);
            // value() throws on anything but an object, so other JSON is turned into an error
            // first. An object without "rows" counts as an empty list.
            auto rows = scenario.is_object() ? app::scenario_rows(scenario.value("rows", nlohmann::json::array()))
                                             : korvane::Result<std::vector<app::Layer>>(std::unexpected("not a JSON object"));
            if (!rows) return std::fprintf(stderr, "feeds: %s: %s\n", scenario_file->c_str(), rows.error().c_str()), 1;
            scenario_rows = std::move(*rows);
        }

        stop_on_interrupt();
        headless::create_context();
        // A picture of the last frame needs a renderer: every frame then goes through a hidden window.
        std::unique_ptr<HiddenGlWindow> picture;
        if (png) {
            // The window takes its size from the context made above, so the picture covers the
            // same area that ImGui lays out.
            const ImVec2 size = ImGui::GetIO().DisplaySize;
            picture = std::make_unique<HiddenGlWindow>(static_cast<int>(size.x), static_cast<int>(size.y));
            if (picture->failure()) {
                std::fprintf(stderr, "feeds: %s\n", picture->failure()->c_str());
                ImGui::DestroyContext();
                return 1;
            }
        }
        App app({});
        // Shared with the interface code: frame() empties its items before each update, so they
        // belong to the latest frame, and the "press" step puts the label to click into its press
        // set.
        app::ui::Recorder drawn;
        app::ui::set_recorder(&drawn);
        // Set before the first frame, so commands sent while a show opens or OBS connects are
        // printed too. Kinds other than Aim and Lens print nothing.
        app.ptz_desk().watch_commands([](const ptz::PtzCommand& command) {
            if (const auto* aim = std::get_if<ptz::command::Aim>(&command))
                std::printf("ptz: Aim %.2f %.2f\n", aim->pan, aim->tilt);
            else if (const auto* lens = std::get_if<ptz::command::Lens>(&command))
                std::printf("ptz: Lens %s\n", lens->focus ? std::to_string(*lens->focus).c_str() : "auto");
            std::fflush(stdout);
        });
        std::vector<std::string> printed;
        auto frame = [&] {
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            // The renderer's new frame goes before ImGui's own, the order that ImGui's backends
            // need.
            if (picture) picture->new_frame();
            ImGui::NewFrame();
            drawn.items.clear();
            app.update();
            // The tab is drawn only while it is the selected side tab. A script that presses one
            // of its items therefore needs that tab selected first, as the "tab" step does.
            if (app.picture_desk().side_tab() == app::SideTab::Feeds) {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(900, 700));
                ImGui::Begin("Feeds (korvane-dev)");
                app.feeds_desk().feeds_tab();
                ImGui::End();
            }
            ImGui::Render();
        };
        auto print_rows = [&] {
            const auto& lines = app.feeds_desk().feeds_state().lines;
            // Compares with the rows printed last. When one row differs the whole list is printed
            // again, and an empty list prints nothing the first time.
            if (lines == printed) return;
            printed = lines;
            for (const auto& line : lines) std::printf("feed: %s\n", line.c_str());
            std::fflush(stdout);
        };
        StatusPrinter statuses;
        // Uses the same two printers as the steps, so rows that were already shown are not
        // repeated after a wait.
        auto run_for = [&](std::chrono::milliseconds span) {
            run_frames_for(span, frame, [&] { statuses.print_new(app); print_rows(); });
        };
        auto finish = [&](int code) {
            // The App gets its exit call while the context and the renderer still exist.
            app.on_exit();
            // The renderer goes before the context it was made in.
            picture.reset();
            ImGui::DestroyContext();
            return code;
        };
        frame();
        // Set after the first frame and before the show file is opened, so with both options the
        // show is opened after the scenario's rows are in place.
        if (scenario_rows) app.show().set_layers(std::move(*scenario_rows));
        if (show_file) {
            app.show_file_desk().open_show(*show_file);
            frame();
        }
        if (connect) {
            // The frame function is handed over so that the App can be kept running during the
            // connection attempt. The status lines are printed before the error, as they may tell
            // the reason.
            if (!connect_headless(app, frame)) {
                statuses.print_new(app);
                std::fprintf(stderr, "feeds: OBS did not connect\n");
                return finish(1);
            }
            run_for(std::chrono::milliseconds(300));
        }
        statuses.print_new(app);

        // Remembered across steps: pad_drag, zoom and save_preset work on the device of the latest
        // "choose" step.
        std::optional<std::string> device;
        for (const auto& step : steps) {
            // An interrupt ends the script between steps, not the command: the presets are still
            // printed and the App is closed in the normal way.
            if (interrupted()) break;
            const auto& v = step.value;
            std::string why;
            if (step.kind == "tab") app.picture_desk().show_side_tab(app::SideTab::Feeds);
            else if (step.kind == "view") app.build().set_build_mode(v == "table");
            else if (step.kind == "wait_ms") run_for(std::chrono::milliseconds(v.get<std::uint64_t>()));
            else if (step.kind == "press") {
                const auto label = v.get<std::string>();
                // The item that takes the press removes its label during the frame. If erase still
                // finds the label afterwards, nothing drawn in that frame had it, and the script
                // stops.
                drawn.press.insert(label);
                frame();
                if (drawn.press.erase(label))
                    return std::fprintf(stderr, "feeds: no item \"%s\" to press in the window\n", label.c_str()), finish(1);
            }
            else if (step.kind == "choose") {
                device = v.get<std::string>();
                app.feeds_desk().choose_feed(*device);
            } else if (step.kind == "pad_drag" || step.kind == "zoom" || step.kind == "save_preset") {
                // Without a chosen device no lookup is made and why stays empty, so the message
                // below is picked by the device.
                const auto target = device ? panel_target(app, *device, why) : std::nullopt;
                if (!target) {
                    std::fprintf(stderr, "feeds: %s: %s\n", step.kind.c_str(), device ? why.c_str() : "choose a camera first");
                    return finish(1);
                }
                app::PtzPanelReport report;
                // The target is const, so the step changes this copy. It reaches the show only
                // through update_shot at the end of the branch.
                auto shot = target->shot;
                if (step.kind == "pad_drag") {
                    // The pad runs from the pan range's high end on the left to its low end on
                    // the right, and from the tilt range's high end down.
                    const auto [pan_lo, pan_hi] = std::minmax(target->state.pan_range->first, target->state.pan_range->second);
                    const auto [tilt_lo, tilt_hi] =
                        std::minmax(target->state.tilt_range->first, target->state.tilt_range->second);
                    // Script fractions start at the top left, where pan and tilt are highest, so
                    // both are turned round. With a pan range of -100 to 100, x = 0.25 becomes
                    // 0.75, and -100 + 0.75 * 200 gives a pan of 50.
                    const float fx = 1.0f - v[0].get<float>(), fy = 1.0f - v[1].get<float>();
                    report.aim = app::ptz_clamped_aim(target->state, pan_lo + fx * (pan_hi - pan_lo),
                                                      tilt_lo + fy * (tilt_hi - tilt_lo));
                    app.ptz_desk().apply_ptz_panel_actions(report, shot, target->camera, false);
                } else if (step.kind == "zoom") {
                    // Zoom travels in hundredths, 1.5 as 150. It is rounded because 1.15 * 100
                    // comes out just below 115 in floating point and a plain cast would give 114.
                    report.zoom = static_cast<std::uint16_t>(std::lround(v.get<double>() * 100));
                    app.ptz_desk().apply_ptz_panel_actions(report, shot, target->camera, false);
                } else {
                    // What the panel's Save does: the aim, lens and zoom into the slot, which
                    // every shot of the camera then shares.
                    const auto slot = v.get<std::uint8_t>();
                    // The last aim known to camera_moves goes first. The position in the copied
                    // state serves only when there is none.
                    const auto aim = app.ptz_desk().camera_moves().last_aim(target->camera)
                                         .value_or(std::pair{target->state.pan, target->state.tilt});
                    // Slot 0 has a field of its own; slots 1 to 4 are places 0 to 3 of the array.
                    if (slot == 0) shot.ptz_home = show::Pair{aim.first, aim.second};
                    else shot.ptz_presets[slot - 1] = show::Pair{aim.first, aim.second};
                    // A shot has a zoom for each side. Index 0 is taken while B is on program and
                    // index 1 otherwise, so the saved zoom is that of the side not on program.
                    const std::size_t side = app.show().obs().program_is_b() ? 0 : 1;
                    const auto zoom = static_cast<std::uint16_t>(std::lround(shot.zoom[side] * 100));
                    // A zoom of 1.00 or less is kept as none, which also clears an older zoom of
                    // the slot: 100 gives an empty value, 150 stays 150.
                    shot.ptz_zoom[slot] = zoom > 100 ? std::optional(zoom) : std::nullopt;
                    report.saved = slot;
                    report.keep_focus_map = slot;
                    report.use_slot_for_cue = slot;
                    report.edit_target = slot;
                    app.ptz_desk().apply_ptz_panel_actions(report, shot, target->camera, true);
                }
                // Hands the changed copy back to the show; without this the saved preset would be
                // lost with the local variable.
                app.show().update_shot(shot);
            } else if (step.kind == "use_in_preview") {
                const auto name = v.get<std::string>();
                bool found = false;
                // Both loops stop at the first match, so when several shots share a name the one
                // in the topmost row, and the earliest there, is staged.
                for (std::size_t row = 0; row < app.show().layers.size() && !found; ++row)
                    for (std::size_t index = 0; index < app.show().layers[row].shots.size() && !found; ++index)
                        if (app.show().layers[row].shots[index].name == name) {
                            app.staging().stage_shot(row, index);
                            found = true;
                        }
                if (!found) return std::fprintf(stderr, "feeds: no shot \"%s\"\n", name.c_str()), finish(1);
            } else if (step.kind == "pick") {
                const auto row = v[0].get<std::size_t>();
                const auto name = v[1].get<std::string>();
                const auto& layers = app.show().layers;
                // Rows count from 1 in the script. Zero is refused before row - 1 could wrap round
                // to a huge index.
                if (row == 0 || row > layers.size())
                    return std::fprintf(stderr, "feeds: no row %zu\n", row), finish(1);
                const auto& shots = layers[row - 1].shots;
                const auto at = std::find_if(shots.begin(), shots.end(), [&](const app::Shot& s) { return s.name == name; });
                if (at == shots.end())
                    return std::fprintf(stderr, "feeds: no shot \"%s\" in row %zu\n", name.c_str(), row), finish(1);
                // use_feed is given no shot, so the place has to be selected before it is called.
                app.show().select_shot(row - 1, std::size_t(at - shots.begin()));
                const auto value = v[2].get<std::string>();
                // The given id also serves as the name when the camera list is not known or has no
                // device with that id.
                std::string device_name = value;
                if (const auto& cameras = app.show().camera_devices())
                    for (const auto& d : *cameras)
                        if (d.id == value) device_name = d.name;
                app.feeds_desk().use_feed(device_name, value);
            }
            // Runs after each step, so the App has handled the change before its statuses and rows
            // are printed. After a "press" this is the second frame.
            frame();
            statuses.print_new(app);
            print_rows();
        }

        if (picture) {
            // ImGui lays out some things from sizes measured in the frame before, so a few more
            // frames let the window settle before it is written.
            for (int i = 0; i < 3; ++i) frame();
            if (!picture->write_png(*png))
                return std::fprintf(stderr, "feeds: the frame couldn't be drawn into %s\n", png->c_str()), finish(1);
        }
        // Only camera shots are listed, and only here at the end, so each line shows the presets
        // after all the steps that ran.
        for (const auto& layer : app.show().layers)
            for (const auto& shot : layer.shots)
                if (shot.source_type == show::SourceType::Camera)
                    std::printf("presets: %s | %s\n", shot.name.c_str(), presets_text(shot).c_str());
        std::fflush(stdout);
        return finish(0);
    });

}  // namespace
