// app: the real application object without a window, its frames run at 30 a second. It prints
// each new status line and the connection's progress, so the automatic connect, a connect, a
// reconnect after OBS is killed and the exit step can be watched as the window would show them.
#include "command.h"
#include "interrupt.h"

#include "app/app.h"
#include "ui/headless.h"

#include <imgui.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {


DevCommand app_command(
    "app",
    "app [--connect] [--seconds N] [--no-exit]  run the App's frames headless (your settings, Korvane's "
    "private OBS), print its status lines; --connect presses Connect to OBS, the exit step runs at the end",
    [](const std::vector<std::string>& args) -> int {
        bool connect = false, run_exit = true;
        int seconds = 60;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--connect") connect = true;
            else if (args[i] == "--no-exit") run_exit = false;
            else if (args[i] == "--seconds" && i + 1 < args.size()) seconds = std::atoi(args[++i].c_str());
            else return std::fprintf(stderr, "app: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        stop_on_interrupt();
        headless::create_context();
        App app({});
        auto frame = [&app] {
            ImGui::GetIO().DeltaTime = 1.0f / 30.0f;
            ImGui::NewFrame();
            app.update();
            ImGui::Render();
        };
        std::optional<app::Clock::time_point> last_at;
        int phase = -1;
        auto report = [&] {
            const auto& history = app.status().history;
            // New entries are those after the last one printed (the history keeps 30).
            std::size_t start = 0;
            if (last_at)
                while (start < history.size() && history[start].at <= *last_at) ++start;
            for (std::size_t i = start; i < history.size(); ++i)
                std::printf("%s %s\n", history[i].is_error ? "status (error):" : "status:", history[i].text.c_str());
            if (!history.empty()) last_at = history.back().at;
            const auto& obs = app.obs_view();
            if (obs.connecting && obs.phase != phase) std::printf("phase %d\n", obs.phase);
            phase = obs.connecting ? obs.phase : -1;
            std::fflush(stdout);
        };
        frame();
        report();
        if (connect) app.connect_obs();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!interrupted() && std::chrono::steady_clock::now() < until) {
            frame();
            report();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        if (run_exit) {
            std::puts("exit step");
            app.on_exit();
        }
        ImGui::DestroyContext();
        return 0;
    });

}  // namespace
