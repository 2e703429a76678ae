// tour run SHOW.json --tutorial DIR [--script FILE] [--seconds N]: the App headless as a tutorial
// recording of the tour in DIR (KORVANE_TUTORIAL is set to DIR when it isn't already): it
// connects by itself, the tour starts, and each event line the App writes is printed as it is
// written, until the App closes itself after the tour's end (or N seconds, 120 by default, have
// passed). FILE holds timed operator actions: [{"at_ms": N, "do": ACTION}], N counted from the
// tour's start; ACTION is "take" (presses ⏺ TAKE), "build_mode", "show_mode" or "click_lit"
// (a click in the middle of the area the tour lights).
#include "tour_run_command.h"

#include "input_file.h"
#include "interrupt.h"
#include "status_printer.h"

#include "app/app.h"
#include "app/build/build_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/onboarding/tutorial_run.h"
#include "app/ui/widgets.h"
#include "ui/headless.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct ScriptedAction {
    std::int64_t at_ms = 0;
    std::string action;
};

korvane::Result<std::deque<ScriptedAction>> read_script(const std::string& path) {
    auto text = read_input_text(path);
    if (!text) return std::unexpected(text.error());
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array()) return std::unexpected(path + ": a script is a JSON array of {\"at_ms\", \"do\"}");
    std::deque<ScriptedAction> actions;
    for (const auto& entry : parsed) {
        if (!entry.is_object() || !entry.contains("at_ms") || !entry["at_ms"].is_number_integer() ||
            !entry.contains("do") || !entry["do"].is_string())
            return std::unexpected(path + ": each action needs a whole \"at_ms\" and a \"do\"");
        const std::string action = entry["do"];
        if (action != "take" && action != "build_mode" && action != "show_mode" && action != "click_lit")
            return std::unexpected(path + ": unknown action \"" + action + "\"");
        actions.push_back({entry["at_ms"].get<std::int64_t>(), action});
    }
    std::stable_sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) { return a.at_ms < b.at_ms; });
    return actions;
}

// The event log's lines that were written since the last call, printed whole.
class EventTail {
public:
    explicit EventTail(fs::path file) : file_(std::move(file)) {}
    void print_new() {
        std::ifstream in(file_, std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;  // a line still being written
            offset_ += line.size() + 1;
            std::puts(line.c_str());
        }
        std::fflush(stdout);
    }

private:
    fs::path file_;
    std::size_t offset_ = 0;
};

}  // namespace

int run_tour_headless(const std::vector<std::string>& args) {
    constexpr const char* usage = "usage: korvane-dev tour run SHOW.json --tutorial DIR [--script FILE] [--seconds N]\n";
    if (args.empty()) return std::fputs(usage, stderr), 2;
    const fs::path show = args[0];
    std::optional<fs::path> tutorial;
    std::deque<ScriptedAction> script;
    int seconds = 120;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return std::fputs(usage, stderr), 2;
        const std::string& value = args[++i];
        if (args[i - 1] == "--tutorial") tutorial = value;
        else if (args[i - 1] == "--script") {
            auto read = read_script(value);
            if (!read) return std::fprintf(stderr, "tour: %s\n", read.error().c_str()), 1;
            script = std::move(*read);
        } else if (args[i - 1] == "--seconds") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc() || end != value.data() + value.size() || seconds <= 0)
                return std::fprintf(stderr, "tour: --seconds takes whole seconds, not '%s'\n", value.c_str()), 1;
        } else {
            return std::fputs(usage, stderr), 2;
        }
    }
    if (!tutorial) return std::fputs(usage, stderr), 2;
    std::error_code error;
    if (!fs::is_directory(*tutorial, error)) return std::fprintf(stderr, "tour: %s is no folder\n", tutorial->c_str()), 1;
    if (!fs::is_regular_file(show, error)) return std::fprintf(stderr, "tour: %s is no file\n", show.c_str()), 1;
    const auto named = std::getenv("KORVANE_TUTORIAL");
    if (named && fs::weakly_canonical(named, error) != fs::weakly_canonical(*tutorial, error))
        return std::fprintf(stderr, "tour: KORVANE_TUTORIAL names another folder than --tutorial\n"), 1;
    if (!named) setenv("KORVANE_TUTORIAL", tutorial->c_str(), 1);
    // The tutorial's own show starts on the recorder's marker, as a recording does; another
    // show of the folder is started once OBS is connected.
    const bool own_show = fs::weakly_canonical(show, error) == fs::weakly_canonical(*tutorial / "show.json", error);

    stop_on_interrupt();
    headless::create_context();
    int code = 1;
    {
        App app({});
        if (!app.onboarding_desk().tutorial()) {
            std::fprintf(stderr, "tour: %s/out can't be made\n", tutorial->c_str());
            ImGui::DestroyContext();
            return 1;
        }
        if (own_show) std::ofstream(app.onboarding_desk().tutorial()->rec_started);
        EventTail events(app.onboarding_desk().tutorial()->events);
        StatusPrinter statuses;
        app::ui::Recorder drawn;
        bool started = false, clicking = false, deadline_seen = false;
        std::optional<std::chrono::steady_clock::time_point> tour_began;
        auto& io = ImGui::GetIO();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!interrupted() && std::chrono::steady_clock::now() < until) {
            io.DeltaTime = 1.0f / 30.0f;
            drawn.items.clear();
            app::ui::set_recorder(&drawn);
            ImGui::NewFrame();
            app.update();
            ImGui::Render();
            app::ui::set_recorder(nullptr);
            events.print_new();
            statuses.print_new(app);
            if (clicking) {
                io.MouseDown[0] = false;
                clicking = false;
            }
            if (!own_show && !started && app.obs_connection_desk().obs_view().connected_once) {
                started = true;
                app.onboarding_desk().start_tour(*tutorial, show);
            }
            if (!tour_began && app.onboarding_desk().tour().current()) tour_began = std::chrono::steady_clock::now();
            // The operator's scripted doings, each once its time has come.
            while (tour_began && !script.empty() &&
                   std::chrono::steady_clock::now() - *tour_began >= std::chrono::milliseconds(script.front().at_ms)) {
                const auto action = script.front().action;
                script.pop_front();
                std::printf("do %s\n", action.c_str());
                if (action == "take") drawn.press.insert("⏺ TAKE");
                else if (action == "build_mode") app.build().set_build_mode(true);
                else if (action == "show_mode") app.build().set_build_mode(false);
                else if (const auto* step = app.onboarding_desk().tour().current()) {
                    if (const auto* lit = app.onboarding_desk().tour().anchors.find(step->area)) {
                        io.MousePos = ImVec2((lit->x0 + lit->x1) / 2, (lit->y0 + lit->y1) / 2);
                        io.MouseDown[0] = clicking = true;
                    }
                }
            }
            // The recording closes the window itself, 8 s after the tour's end.
            const auto& run = app.onboarding_desk().tutorial();
            if (run->close_deadline) deadline_seen = true;
            if (deadline_seen && !run->close_deadline) {
                std::puts("closed");
                code = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        if (code != 0) std::fprintf(stderr, "tour: the App didn't close within %d s\n", seconds);
        events.print_new();
        app.on_exit();
    }
    ImGui::DestroyContext();
    return code;
}
