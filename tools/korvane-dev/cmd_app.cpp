// app: the real application object without a window, its frames run at 30 a second. It prints
// each new status line and the connection's progress, so the automatic connect, a connect, a
// reconnect after OBS is killed and the exit step can be watched as the window would show them.
// --restart-obs-after S marks a restart of Korvane's OBS for new recording settings as due S
// seconds after the first connection, as the Preflight's button does.
#include "command.h"
#include "interrupt.h"
#include "status_printer.h"

#include "app/app.h"
#include "ui/headless.h"

#include <imgui.h>

#include <charconv>
#include <chrono>
#include <optional>
#include <utility>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {


DevCommand app_command(
    "app",
    "app [--connect] [--seconds N] [--no-exit] [--restart-obs-after S]  run the App's frames headless (your "
    "settings, Korvane's private OBS), print its status lines; --connect presses Connect to OBS, the exit step "
    "runs at the end; --restart-obs-after restarts OBS for new recording settings S seconds after it connected",
    [](const std::vector<std::string>& args) -> int {
        bool connect = false, run_exit = true;
        int seconds = 60;
        std::optional<int> restart_after;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--connect") connect = true;
            else if (args[i] == "--restart-obs-after") {
                if (i + 1 >= args.size()) return std::fprintf(stderr, "app: --restart-obs-after needs seconds\n"), 2;
                const std::string& text = args[++i];
                int value = -1;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (ec != std::errc() || end != text.data() + text.size() || value < 0)
                    return std::fprintf(stderr, "app: --restart-obs-after takes whole seconds, not '%s'\n", text.c_str()), 1;
                restart_after = value;
            }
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
        StatusPrinter statuses;
        int phase = -1;
        auto report = [&] {
            statuses.print_new(app);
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
            if (restart_after && app.obs_view().connected_once) {
                app.schedule_obs_restart(std::chrono::seconds(*std::exchange(restart_after, std::nullopt)));
            }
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
