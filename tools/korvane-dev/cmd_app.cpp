// app: the real application object without a window, its frames run at 30 a second. It prints
// each new status line and the connection's progress, so the automatic connect, a connect, a
// reconnect after OBS is killed and the exit step can be watched as the window would show them.
// --restart-obs-after S marks a restart of Korvane's OBS for new recording settings as due S
// seconds after the first connection, as the Preflight's button does.
#include "command.h"
#include "input_file.h"
#include "interrupt.h"
#include "status_printer.h"

#include "app/app.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/audio/audio_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/cues/cue_desk.h"
#include "app/cues/rundown_names.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/desk_hooks/rundown_sheet_job.h"
#include "app/cues/rundown_sheet_rules.h"
#include "app/harness/hidden_gl_window.h"
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_windows.h"
#include "app/onboarding/audio_self_test.h"
#include "app/onboarding/onboarding.h"
#include "app/ui/setup_rows.h"
#include "app/show/show_model.h"
#include "app/texts.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"
#include "ui/headless.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <set>
#include <utility>

namespace {

// One --do step: its action and its argument ("open" and a path, "wait" and seconds …).
struct Step {
    std::string action;
    std::string argument;
};

std::optional<Step> parse_step(const std::string& text) {
    auto eq = text.find('=');
    Step step{text.substr(0, eq), eq == std::string::npos ? std::string() : text.substr(eq + 1)};
    const bool needs_argument = step.action == "open" || step.action == "save-as" || step.action == "wait" ||
                                step.action == "pictures" ||
                                step.action == "press" || step.action == "set" || step.action == "png" ||
                                step.action == "rclick" || step.action == "dclick" || step.action == "light" ||
                                step.action == "sheet" || step.action == "probe" || step.action == "unpack" ||
                                step.action == "set-level";
    const bool known = needs_argument || step.action == "save" || step.action == "new-show" || step.action == "dump" ||
                       step.action == "selftest" || step.action == "pick-monitors";
    if (!known || needs_argument != (eq != std::string::npos)) return std::nullopt;
    if (step.action == "set" && step.argument.find('=') == std::string::npos) return std::nullopt;
    if (step.action == "probe" && step.argument.find(':') == std::string::npos) return std::nullopt;
    if (step.action == "wait" || step.action == "pictures") {
        char* end = nullptr;
        double seconds = std::strtod(step.argument.c_str(), &end);
        if (end == step.argument.c_str() || *end != '\0' || seconds < 0) return std::nullopt;
    }
    return step;
}

// Runs the steps in order once OBS is connected; true once the last one has finished.
class StepRunner {
public:
    StepRunner(std::vector<Step> steps, app::ui::Recorder& drawn, HiddenGlWindow* picture)
        : steps_(std::move(steps)), drawn_(drawn), picture_(picture) {}
    bool done(App& app) const {
        return next_ >= steps_.size() && !waiting_until_ && !pictures_until_ && !app.obs_connection_desk().obs_facts().pending_video_switch && !ui_pending_ &&
               !picture_file_ && !app.rundown_sheet_desk().rundown_sheet_running() && !app.main_windows_desk().travel_pack_running() && !self_test_running(app) &&
               !app.monitor_desk().monitor_source_pick_due();
    }
    // A press or a text that the last frame had no item for; the run ends with it.
    std::optional<std::string> missed() const { return missed_; }
    bool any() const { return !steps_.empty(); }

    void run(App& app) {
        // Without a connection asked for, the self-test is tried at once: it says what it needs.
        if (!app.obs_connection_desk().obs_view().connected_once && !app.obs_connection_desk().obs_view().connecting && next_ < steps_.size() &&
            steps_[next_].action == "selftest") {
            std::printf("do selftest\n");
            ++next_;
            app.onboarding_desk().start_audio_self_test();
            return;
        }
        // Opening compares the show's video with OBS's, so the steps wait until OBS's is read.
        if (!app.obs_connection_desk().obs_view().connected_once || !app.obs_connection_desk().obs_facts().video_settings) return;
        auto now = std::chrono::steady_clock::now();
        // An open waits for OBS's video switch (and the show it opens) to end.
        if (app.obs_connection_desk().obs_facts().pending_video_switch) return;
        if (waiting_until_) {
            if (now < *waiting_until_) return;
            waiting_until_.reset();
        }
        if (pictures_until_) {
            if (now < *pictures_until_ && !both_monitors_show_pictures(app)) return;
            pictures_until_.reset();
        }
        // A press or a text took effect in the frame just drawn, or had nothing to act on.
        if (ui_pending_) {
            ui_pending_ = false;
            // A number set took effect when either its field or its value widget took it.
            for (const auto& label : std::exchange(numbers_set_, {})) {
                if (!drawn_.enter.contains(label)) drawn_.type.erase(label);
                drawn_.enter.erase(label);
            }
            if (!drawn_.press.empty()) missed_ = "no item \"" + *drawn_.press.begin() + "\" to press in the window";
            else if (!drawn_.right_press.empty())
                missed_ = "no item \"" + *drawn_.right_press.begin() + "\" to right-click in the window";
            else if (!drawn_.double_press.empty())
                missed_ = "no item \"" + *drawn_.double_press.begin() + "\" to double-click in the window";
            else if (!drawn_.type.empty()) missed_ = "no field \"" + drawn_.type.begin()->first + "\" in the window";
            if (missed_) return;
        }
        if (picture_file_) {
            if (--picture_in_ > 0) return;
            if (!picture_ || !picture_->write_png(*picture_file_)) missed_ = "the frame couldn't be drawn into " + *picture_file_;
            picture_file_.reset();
            if (missed_) return;
        }
        // A travel pack being unpacked, or an audio self-test, holds the next step until it ends.
        if (app.main_windows_desk().travel_pack_running() || self_test_running(app) || app.monitor_desk().monitor_source_pick_due()) return;
        while (next_ < steps_.size() && !waiting_until_ && !pictures_until_ && !app.obs_connection_desk().obs_facts().pending_video_switch && !ui_pending_ &&
               !picture_file_ && !app.main_windows_desk().travel_pack_running()) {
            // A sheet right after an open waits for OBS to have made the show's shots (30 s at
            // most), as an operator would see them there before asking for one.
            if (steps_[next_].action == "sheet" && !shots_made(app)) {
                if (!sheet_wait_since_) sheet_wait_since_ = now;
                if (now - *sheet_wait_since_ < std::chrono::seconds(30)) return;
            }
            const auto& step = steps_[next_++];
            std::printf("do %s%s%s\n", step.action.c_str(), step.argument.empty() ? "" : "=", step.argument.c_str());
            // What these ask for (a dialog, a window) is drawn in the next frame: the next step
            // comes after it.
            if (step.action == "open") app.main_windows_desk().open_show_or_ask(step.argument), ui_pending_ = true;
            else if (step.action == "save") app.show_file_desk().save_show(), ui_pending_ = true;
            else if (step.action == "selftest") {
                // Monitors › Preflight Checklist… on its Preview Audio tab, then ▶ Run Test.
                app.main_windows_desk().open_preflight();
                app.onboarding_desk().turn_preflight_to(app::PreflightTab::PreviewAudio);
                drawn_.press.insert(app::self_test_texts::run_test);
                ui_pending_ = true;
            }
            else if (step.action == "unpack") app.main_windows_desk().unpack_travel_pack(step.argument);
            else if (step.action == "pick-monitors") app.monitor_desk().request_monitor_source_pick();
            else if (step.action == "save-as") app.show_file_desk().save_show_as(step.argument), ui_pending_ = true;
            else if (step.action == "new-show") app.show_file_desk().new_show(), ui_pending_ = true;
            else if (step.action == "press") {
                drawn_.press.insert(step.argument);
                ui_pending_ = true;
            } else if (step.action == "rclick" || step.action == "dclick") {
                (step.action == "rclick" ? drawn_.right_press : drawn_.double_press).insert(step.argument);
                ui_pending_ = true;
            } else if (step.action == "png") {
                // A window, menu or tooltip opened in the last frame sizes itself there and shows
                // from the next: the picture is taken two frames on.
                picture_file_ = step.argument;
                picture_in_ = 2;
            } else if (step.action == "probe") {
                // SHOT:FILE: the file's data as the plugin's result of the shot's check.
                const auto colon = step.argument.rfind(':');
                const auto file = step.argument.substr(colon + 1);
                const auto text = read_input_text(file);
                const auto data = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
                if (!text) missed_ = text.error();
                else if (data.is_discarded()) missed_ = file + " is not JSON";
                else if (auto refused = app.audio_desk().feed_probe(step.argument.substr(0, colon), data)) missed_ = *refused;
                if (missed_) return;
            } else if (step.action == "set-level") {
                if (auto refused = app.audio_desk().feed_set_level(step.argument)) missed_ = *refused;
                if (missed_) return;
            } else if (step.action == "light") {
                show::Step light;
                light.id = "light";
                light.area = step.argument;
                app.onboarding_desk().start_tour({light});
            } else if (step.action == "set") {
                auto eq = step.argument.find('=');
                const std::string label = step.argument.substr(0, eq), value = step.argument.substr(eq + 1);
                drawn_.type[label] = value;
                // A number also goes to a value widget of that label (a slider, a list's place).
                char* end = nullptr;
                const float number = std::strtof(value.c_str(), &end);
                if (!value.empty() && *end == '\0') {
                    drawn_.enter[label] = number;
                    numbers_set_.insert(label);
                }
                ui_pending_ = true;
            } else if (step.action == "dump") {
                for (const auto& item : drawn_.items)
                    if (!item.label.empty())
                        std::printf("%s\t%s\t%s\n", item.kind.c_str(), item.label.c_str(),
                                    item.enabled ? "enabled" : "disabled");
            }
            else if (step.action == "sheet") {
                if (!start_sheet(app, step.argument)) return;
            }
            else if (step.action == "wait")
                waiting_until_ = now + std::chrono::milliseconds(static_cast<long>(std::strtod(step.argument.c_str(), nullptr) * 1000));
            else if (step.action == "pictures")
                pictures_until_ = now + std::chrono::milliseconds(static_cast<long>(std::strtod(step.argument.c_str(), nullptr) * 1000));
        }
    }

private:
    static bool both_monitors_show_pictures(App& app) {
        for (auto bus : {app::MonitorBus::Preview, app::MonitorBus::Program}) {
            const auto feed = app.monitor_desk().monitor_feed(bus);
            if (!feed.texture || !feed.status.empty()) return false;
        }
        return true;
    }
    // The named rundown in view, its sheet started into KORVANE_SHEET_DIR without the save dialog.
    bool start_sheet(App& app, const std::string& rundown) {
        auto& show = app.show();
        auto found = std::find_if(show.rundowns.begin(), show.rundowns.end(),
                                  [&](const app::Rundown& r) { return app::rundown_display_name(r.name) == rundown; });
        if (found == show.rundowns.end()) {
            missed_ = "no rundown \"" + rundown + "\" in the show";
            return false;
        }
        show.show_rundown(static_cast<std::size_t>(found - show.rundowns.begin()));
        const char* folder = std::getenv("KORVANE_SHEET_DIR");
        app.rundown_sheet_desk().start_rundown_sheet(std::filesystem::path(folder ? folder : "") /
                                app::rundown_sheet_file_name(app.cues().show_title(app.show_file_desk().show_name())));
        if (!app.rundown_sheet_desk().rundown_sheet_running()) {
            missed_ = "the rundown sheet did not start: the rundown has no cues, or the show is streamed or recorded";
            return false;
        }
        return true;
    }

    static bool self_test_running(App& app) {
        const auto& test = app.onboarding_desk().onboarding().self_test;
        return test && test->running();
    }

    static bool shots_made(const App& app) {
        for (const auto& layer : app.show().layers)
            for (const auto& shot : layer.shots)
                if (!shot.item_a || !shot.item_b) return false;
        return true;
    }

    std::vector<Step> steps_;
    std::optional<std::chrono::steady_clock::time_point> sheet_wait_since_;
    app::ui::Recorder& drawn_;
    HiddenGlWindow* picture_;
    std::optional<std::string> picture_file_;
    int picture_in_ = 0;
    bool ui_pending_ = false;
    std::optional<std::string> missed_;
    std::set<std::string> numbers_set_;  // labels a number was set into this frame
    std::size_t next_ = 0;
    std::optional<std::chrono::steady_clock::time_point> waiting_until_;
    std::optional<std::chrono::steady_clock::time_point> pictures_until_;
};


// The rundown sheet job's steps as they happen: "sheet open N" when cue N goes into Preview (or
// is photographed on Program), "sheet still N" or "sheet no-picture N" when its picture came or
// not, "sheet portrait N" when its 9:16 still came too, "sheet write" when the writer starts.
class SheetPrinter {
public:
    void frame(const App& app) {
        const auto* job = app.rundown_sheet_desk().rundown_sheet_job();
        if (!job) {
            cue_ = pictures_ = portraits_ = 0;
            writing_ = false;
            return;
        }
        while (pictures_ < job->pictures.size()) {
            const bool still = job->pictures[pictures_].landscape.has_value();
            std::printf("sheet %s %zu\n", still ? "still" : "no-picture", ++pictures_);
        }
        // A cue's 9:16 still is settled once the job has left that cue.
        while (portraits_ < job->pictures.size() &&
               (portraits_ + 1 < job->pictures.size() || job->step != app::RundownSheetJob::Step::PortraitStill)) {
            if (job->pictures[portraits_].portrait) std::printf("sheet portrait %zu\n", portraits_ + 1);
            ++portraits_;
        }
        if (job->step == app::RundownSheetJob::Step::Settle && job->cue_index + 1 != cue_) {
            cue_ = job->cue_index + 1;
            std::printf("sheet open %zu\n", cue_);
        }
        if (job->writing() && !writing_) {
            writing_ = true;
            std::puts("sheet write");
        }
    }

private:
    std::size_t cue_ = 0;
    std::size_t pictures_ = 0;
    std::size_t portraits_ = 0;
    bool writing_ = false;
};

// The audio self-test's rows as they change: "ROW<TAB>STATE<TAB>TEXT", the state one of ok,
// warning, failed, checking and neutral, the text the row's detail (empty for none).
class SelfTestPrinter {
public:
    void frame(App& app) {
        const auto& test = app.onboarding_desk().onboarding().self_test;
        if (!test) return;
        if (seen_.size() != test->results.size()) seen_.assign(test->results.size(), {});
        for (std::size_t i = 0; i < test->results.size(); ++i) {
            const auto& row = test->results[i];
            const std::string line = row.title + "\t" + std::string(app::check_state_name(row.state)) + "\t" +
                                     app::check_detail(row.state);
            if (line == seen_[i]) continue;
            seen_[i] = line;
            std::puts(line.c_str());
        }
        if (!test->running() && !summary_) {
            summary_ = true;
            std::printf("summary\t%s\n", app::self_test_summary(app::count_lights(test->results)).text.c_str());
        }
    }

private:
    std::vector<std::string> seen_;
    bool summary_ = false;
};

// The monitors' NDI sources as the pick sets them: "monitor preview: NAME" and "monitor program:
// NAME" for each source newly chosen.
class MonitorPickPrinter {
public:
    void frame(App& app) {
        const auto* w = app.monitor_desk().monitor_windows_if_made();
        if (!w) return;
        print("preview", w->preview_window_source, preview_);
        print("program", w->live_window_source, program_);
    }

private:
    static void print(const char* which, const std::optional<ndi::NdiSource>& source, std::optional<std::string>& seen) {
        std::optional<std::string> name;
        if (source) name = source->name;
        if (name == seen) return;
        seen = name;
        if (name) std::printf("monitor %s: %s\n", which, name->c_str());
    }
    std::optional<std::string> preview_, program_;
};

// --monitors: the monitors' upkeep and both landscape feeds every frame, as the Show window
// runs them, with each change printed.
class MonitorPrinter {
public:
    void frame(App& app) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1400, 600));
        ImGui::Begin("##monitors_check", nullptr, ImGuiWindowFlags_NoDecoration);
        app.monitor_desk().monitor_area(0, 0, 1400, 600);
        ImGui::End();
        const auto* feeds = app.monitor_desk().monitors_if_made();
        if (!feeds) return;
        const auto& desk = *feeds;
        if (desk.requests_sent() != requests_ && desk.last_ask()) {
            requests_ = desk.requests_sent();
            std::printf("feed request %ux%u portrait %s\n", desk.last_ask()->width, desk.last_ask()->height,
                        desk.last_ask()->portrait ? "yes" : "no");
        }
        print_change(app, app::MonitorBus::Preview, "preview", seen_[0]);
        print_change(app, app::MonitorBus::Program, "program", seen_[1]);
    }

private:
    void print_change(App& app, app::MonitorBus bus, const char* name, std::string& seen) {
        auto feed = app.monitor_desk().monitor_feed(bus);
        std::string picture = "no picture";
        const auto* feeds = app.monitor_desk().monitors_if_made();
        const auto* memory = feeds ? dynamic_cast<const app::MemoryTextureHost*>(&feeds->textures()) : nullptr;
        if (feed.texture && memory) {
            auto found = memory->textures().find(reinterpret_cast<std::uintptr_t>(*feed.texture));
            if (found != memory->textures().end())
                picture = "picture " + std::to_string(found->second.width) + "x" + std::to_string(found->second.height);
        }
        std::string line = "monitor " + std::string(name) + ": " + picture + " status \"" + feed.status + "\"";
        if (line == seen) return;
        seen = line;
        std::puts(line.c_str());
    }
    std::uint64_t requests_ = 0;
    std::string seen_[2];
};

// --setup-rows: each change of a row of the set-up card, as "setup: NAME | KIND | DETAIL".
class SetupRowPrinter {
public:
    void frame(const App& app) {
        for (const auto& row : app.onboarding_desk().setup_rows()) {
            std::string line = "setup: " + row.name + " | " + std::string(app::setup_row_kind_name(row.kind)) + " | " + row.detail;
            auto& seen = seen_[row.name];
            if (line == seen) continue;
            seen = line;
            std::puts(line.c_str());
        }
    }

private:
    std::map<std::string, std::string> seen_;
};

DevCommand app_command(
    "app",
    "app [--connect] [--seconds N] [--no-exit] [--monitors] [--setup-rows] [--do ACTION]... [--restart-obs-after S]  run the App's frames "
    "headless (your settings, Korvane's private OBS), print its status lines; --connect presses Connect to OBS; the "
    "run ends as closing the window does (the close dialog, when the App asks, answered with its close button: "
    "\"close dialog: press LABEL\"), then the exit step runs; each --do (open=PATH, save, save-as=NAME, new-show, wait=SECONDS, pictures=SECONDS, press=LABEL, "
    "rclick=LABEL, dclick=LABEL, set=LABEL=TEXT, light=AREA, probe=SHOT:FILE, set-level=SHOT, unpack=PACK, dump, png=FILE, "
    "sheet=RUNDOWN, selftest, pick-monitors) runs in "
    "order once OBS is connected, and the run "
    "ends after the last (press clicks the button, card, selectable or checkbox of that label in the next frame, "
    "rclick and dclick right-click and double-click it, set types into the field of the row labelled LABEL (a "
    "number also into the value widget of that label, e.g. set=monitor_output_banner_pick=2 picks the second "
    "device), pictures waits until both monitors show a picture, at most SECONDS, dump "
    "prints every item of the last frame as kind, label, enabled|disabled, png draws the last frame through a "
    "hidden window into FILE: it needs an X display such as Xvfb; sheet makes the named rundown's sheet into "
    "the KORVANE_SHEET_DIR folder without the save dialog and prints its steps as \"sheet open|still|no-picture N\" "
    "and \"sheet write\"; probe marks SHOT's mic check pending and takes FILE, the data of an "
    "\"input_probe_result\" event, as the plugin's result for it; set-level presses 🎚 Set level on SHOT, and the "
    "data last probed into SHOT comes back as the result of its listen; unpack unpacks the travel pack PACK as File › "
    "Unpack a Travel Pack… does, and the next step waits for its result; selftest opens the Preflight Checklist on "
    "🔍 Preview Audio and presses ▶ Run Test, prints each change of a row as ROW<TAB>STATE<TAB>TEXT and the summary, "
    "and the next step waits for the test's end; without --connect it runs at once; pick-monitors starts an NDI "
    "discovery round and asks for the monitors' sources to be picked after it, printing \"monitor preview|program: "
    "NAME\" for each one chosen); --restart-obs-after "
    "restarts OBS for new recording settings S seconds after it connected; --monitors prints each change of the "
    "Preview and Program monitors and each feed request; --setup-rows prints each change of a row of the set-up card "
    "as \"setup: NAME | KIND | DETAIL\"",
    [](const std::vector<std::string>& args) -> int {
        bool connect = false, run_exit = true, monitors = false, setup_rows = false;
        int seconds = 60;
        std::vector<Step> steps;
        std::optional<int> restart_after;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--connect") connect = true;
            else if (args[i] == "--do" && i + 1 < args.size()) {
                auto step = parse_step(args[++i]);
                if (!step) return std::fprintf(stderr, "app: unknown action '%s'\n", args[i].c_str()), 2;
                if (step->action == "sheet" && !std::getenv("KORVANE_SHEET_DIR"))
                    return std::fprintf(stderr, "app: sheet= writes into the folder KORVANE_SHEET_DIR names: set it\n"), 1;
                steps.push_back(*step);
            } else if (args[i] == "--restart-obs-after") {
                if (i + 1 >= args.size()) return std::fprintf(stderr, "app: --restart-obs-after needs seconds\n"), 2;
                const std::string& text = args[++i];
                int value = -1;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec != std::errc() || end != text.data() + text.size() || value < 0)
                    return std::fprintf(stderr, "app: --restart-obs-after takes whole seconds, not '%s'\n", text.c_str()), 1;
                restart_after = value;
            }
            else if (args[i] == "--no-exit") run_exit = false;
            else if (args[i] == "--monitors") monitors = true;
            else if (args[i] == "--setup-rows") setup_rows = true;
            else if (args[i] == "--seconds" && i + 1 < args.size()) seconds = std::atoi(args[++i].c_str());
            else return std::fprintf(stderr, "app: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        bool failed = false;
        stop_on_interrupt();
        headless::create_context();
        // A picture of the frame needs a renderer, so every frame then goes through a hidden window.
        std::unique_ptr<HiddenGlWindow> picture;
        for (const auto& step : steps)
            if (step.action == "png" && !picture) {
                const ImVec2 size = ImGui::GetIO().DisplaySize;
                picture = std::make_unique<HiddenGlWindow>(static_cast<int>(size.x), static_cast<int>(size.y));
                if (picture->failure()) {
                    std::fprintf(stderr, "app: %s\n", picture->failure()->c_str());
                    ImGui::DestroyContext();
                    return 1;
                }
            }
        App app({});
        MonitorPrinter monitor_printer;
        SetupRowPrinter setup_printer;
        SheetPrinter sheet_printer;
        SelfTestPrinter self_test_printer;
        MonitorPickPrinter pick_printer;
        app::ui::Recorder drawn;
        auto frame = [&] {
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            drawn.items.clear();
            app::ui::set_recorder(&drawn);
            // The Text tab's preview face is installed between frames.
            if (fonts::apply_queued_preview_face() && picture) picture->refresh_font_texture();
            if (picture) picture->new_frame();
            ImGui::NewFrame();
            app.update();
            if (monitors) monitor_printer.frame(app);
            if (setup_rows) setup_printer.frame(app);
            sheet_printer.frame(app);
            self_test_printer.frame(app);
            pick_printer.frame(app);
            ImGui::Render();
            app::ui::set_recorder(nullptr);
        };
        StatusPrinter statuses;
        int phase = -1;
        auto report = [&] {
            statuses.print_new(app);
            const auto& obs = app.obs_connection_desk().obs_view();
            if (obs.connecting && obs.phase != phase) std::printf("phase %d\n", obs.phase);
            phase = obs.connecting ? obs.phase : -1;
            std::fflush(stdout);
        };
        frame();
        report();
        if (connect) app.obs_connection_desk().connect_obs();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        StepRunner runner(std::move(steps), drawn, picture.get());
        while (!interrupted() && std::chrono::steady_clock::now() < until) {
            if (restart_after && app.obs_connection_desk().obs_view().connected_once) {
                app.obs_connection_desk().schedule_obs_restart(std::chrono::seconds(*std::exchange(restart_after, std::nullopt)));
            }
            frame();
            runner.run(app);
            report();
            if (auto missed = runner.missed()) {
                std::fprintf(stderr, "app: %s\n", missed->c_str());
                failed = true;
                break;
            }
            if (runner.any() && runner.done(app)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        if (run_exit) {
            // The run ends as the window's close button ends the App: when the App holds the
            // close back for its dialog (unsaved work, the guest room running), the dialog's own
            // close is pressed. A run so ended is a clean exit, never one to recover from.
            if (!app.on_close_requested()) {
                const char* close = app.has_unsaved_changes() ? app::texts::close_without_saving
                                                              : app::texts::disconnect_and_close;
                std::printf("close dialog: press %s\n", close);
                drawn.press.insert(close);
                frame();
                if (!app.main_windows_desk().close_state().confirmed) {
                    std::fprintf(stderr, "app: the close dialog didn't close the App\n");
                    failed = true;
                }
            }
            std::puts("exit step");
            app.on_exit();
        }
        picture.reset();
        ImGui::DestroyContext();
        return failed ? 1 : 0;
    });

}  // namespace
