#pragma once
// The real App, headless, on Korvane's private OBS (Debian's OBS under Xvfb) in a home of the
// test's own, with a settings file and a keyring of its own: frames run until what the test
// waits for holds, and a client of the test's own looks into OBS.
#include "app/app.h"
#include "app/show/show_model.h"
#include "app/ui/widgets.h"
#include "private_obs/desktop.h"
#include "private_obs/folders.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"
#include "settings/settings_file.h"
#include "support/memory_keyring.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/private_obs_profile.h"
#include "support/temp_dir.h"
#include "ui/headless.h"

#include <imgui.h>
#include <signal.h>
#include <stdio.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

namespace app_resync_test {

using namespace std::chrono_literals;
using namespace test_support;

inline constexpr const char* connected_line = "Connected to OBS — Studio Mode enabled.";

// Quits OBS as its operator closing its window does. OBS 29 closes from inside its SIGINT handler,
// over whatever its UI thread was doing, and now and then hangs or crashes there: SIGINT only when
// no window is found.
inline void close_obs(pid_t pid) {
    if (!private_obs::open_desktop()->request_close(pid)) ::kill(pid, SIGINT);
}

struct AppOnPrivateObs {
    IsolatedHome home;
    test_support::PrivateObsAtTenFrames ten_frames;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    ScopedEnv software_gl{"LIBGL_ALWAYS_SOFTWARE", "1"};
    std::filesystem::path logs = home.path() / "logs";
    ScopedEnv log_dir{"KORVANE_LOG_DIR", logs.string()};
    // The start-up switch: connect once by itself as soon as the first frame runs.
    ScopedEnv audio_expanded{"KORVANE_AUDIO_EXPANDED", "1"};
    MemoryKeyring keyring;
    settings::SettingsFile settings_file{home.path() / "settings.json", keyring};
    std::unique_ptr<App> app;

    AppOnPrivateObs() {
        headless::create_context(1500, 900);
        auto services = app::default_services();
        services.settings_file = &settings_file;
        services.start_process_services = false;
        services.update_service_origin.clear();
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(services));
    }
    ~AppOnPrivateObs() {
        // Each launch's watchdog holds its own X connection until it has kept OBS out of sight
        // for its while: the display must outlive it (Xlib ends a process whose display went
        // away). A loaded machine, and a restart's second launch, can take well over 30 s.
        const auto until = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < until &&
               count("Korvane's OBS: kept out of sight") < count("Korvane's OBS: started, process"))
            std::this_thread::sleep_for(200ms);
        app.reset();
        if (auto pid = private_obs::running_pid()) {
            close_obs(*pid);
            for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
            if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
        }
        for (int i = 0; i < 1200 && private_obs::watchdogs_running() > 0; ++i) std::this_thread::sleep_for(100ms);
    }

    // What the last frame drew; the buttons `press` names are clicked in it.
    app::ui::Recorder drawn;
    void frame(std::set<std::string> press = {}) {
        drawn = {};
        drawn.press = std::move(press);
        app::ui::set_recorder(&drawn);
        ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
        ImGui::NewFrame();
        app->update();
        ImGui::Render();
        app::ui::set_recorder(nullptr);
    }
    // Runs frames until `done` holds; false when the limit passed first.
    bool frames_until(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(30ms);
        }
        return false;
    }
    std::string log() const { return read_file(logs / "app.log"); }
    std::size_t count(const std::string& line) const {
        const auto text = log();
        std::size_t n = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
    // For a failure's message when OBS doesn't end: where each of its threads waits, and the end
    // of its own log.
    static std::string obs_state(pid_t pid) {
        namespace fs = std::filesystem;
        std::string out = "OBS's threads (name, state, waiting in):\n";
        std::error_code ec;
        for (fs::directory_iterator it(fs::path("/proc") / std::to_string(pid) / "task", ec), end; !ec && it != end;
             it.increment(ec)) {
            auto line = [&](const char* file) {
                auto text = read_file(it->path() / file);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
                return text;
            };
            const auto stat = line("stat");
            const auto state = stat.rfind(") ") != std::string::npos ? stat.substr(stat.rfind(") ") + 2, 1) : "?";
            out += "  " + line("comm") + " " + state + " " + line("wchan") + "\n";
        }
        // Where each thread's call stack stands, when gdb is here to read it.
        if (std::system("command -v gdb >/dev/null 2>&1") == 0) {
            const auto command = "gdb -p " + std::to_string(pid) + " -batch -nx -ex 'thread apply all bt 16' 2>/dev/null";
            out += "OBS's call stacks:\n";
            if (FILE* gdb = ::popen(command.c_str(), "r")) {
                char buffer[4096];
                for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, gdb)) > 0;) out.append(buffer, n);
                ::pclose(gdb);
            }
        }
        if (auto folder = private_obs::logs_dir())
            if (auto newest = private_obs::newest_log(*folder)) {
                const auto text = read_file(*newest);
                out += "OBS's log, its end:\n" + text.substr(text.size() > 6000 ? text.size() - 6000 : 0);
            }
        return out;
    }
    std::unique_ptr<ObsTestClient> inspector() const {
        return std::make_unique<ObsTestClient>(std::stoi(app->obs_connection_desk().obs_view().obs_port_text), app->obs_connection_desk().obs_view().obs_password_text);
    }

    // Commits a colour shot on the first row; answers its index there.
    std::size_t commit_colour(const std::string& name, show::Rgb colour) {
        auto& model = app->show();
        app::ShotDraft draft;
        draft.shot = app::Shot::make(name, show::SourceType::Image, "");
        draft.shot.image_mode = show::ImageMode::SolidColor;
        draft.shot.solid_color = colour;
        draft.row = 0;
        model.start_draft(draft);
        model.commit_draft_shot();
        return model.layers[0].shots.size() - 1;
    }
    const app::Shot& shot(std::size_t index) const { return app->show().layers[0].shots[index]; }
};

}  // namespace app_resync_test
