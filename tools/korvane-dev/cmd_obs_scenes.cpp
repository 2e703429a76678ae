// obs show-window: "🖥 Show OBS" as the window does it while not connected: Korvane's OBS brought
// forward and the companion plugin asked, over a connection of its own, to show OBS's main window.
// obs fix-scenes [--program A|B]: Fix Scenes against a running OBS. The program side is the show
// scene OBS has on Program (else "Korvane A") unless given.
#include "obs_command.h"
#include "obsws/client.h"

#include "obs/main_window_request.h"
#include "obs/obs_handle.h"
#include "obs/scene_assignment.h"
#include "obs/scene_names.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

namespace asio = boost::asio;

namespace {

ObsSubcommand show_window_command(
    "show-window", "obs show-window             bring Korvane's OBS forward and have the plugin show its main window",
    [](const ObsDevOptions& o) {
        if (!o.rest.empty()) return std::fputs("usage: korvane-dev obs show-window\n", stderr), 2;
        private_obs::show_obs();
        std::puts(private_obs::running_pid() ? "brought forward" : "Korvane's OBS isn't running");
        auto reply = obs::one_off_main_window_request()(o.connect.port, o.connect.password);
        auto outcome = reply ? private_obs::main_window_reply_outcome(*reply) : korvane::Result<void>(std::unexpected(reply.error()));
        if (!outcome) {
            std::printf("main window not shown by the plugin (%s)\n", outcome.error().c_str());
            return 1;
        }
        std::puts("main window shown by the plugin");
        return 0;
    });

ObsSubcommand fix_scenes_command(
    "fix-scenes", "obs fix-scenes [--program A|B]  make missing show scenes again and put Program/Preview back",
    [](const ObsDevOptions& o) {
        std::optional<bool> program_is_b;
        if (o.rest.size() == 2 && o.rest[0] == "--program" && (o.rest[1] == "A" || o.rest[1] == "B"))
            program_is_b = o.rest[1] == "B";
        else if (!o.rest.empty())
            return std::fputs("usage: korvane-dev obs fix-scenes [--program A|B]\n", stderr), 2;
        asio::thread_pool pool(2);
        auto client = connect_for_dev(pool, o.connect);
        if (!client) return 1;
        if (!program_is_b) {
            auto now = asio::co_spawn(pool, obs::read_scene_assignment(*client), asio::use_future).get();
            program_is_b = now && now->program == obs::scene_b;
        }
        auto [handle, channel] = obs::ObsHandle::create();
        handle->client_slot()->set(client);
        handle->program_is_b_cell()->set(*program_is_b);
        std::printf("program side: %s\n", obs::show_scene(*program_is_b).c_str());
        handle->fix_scenes();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& event : channel->drain()) {
                if (auto log = std::get_if<obs::ui_event::Log>(&event)) std::printf("%s\n", log->text.c_str());
                if (auto status = std::get_if<obs::ui_event::Status>(&event)) {
                    std::printf("%s\n", status->text.c_str());
                    return 0;
                }
                if (auto error = std::get_if<obs::ui_event::Error>(&event)) {
                    std::printf("OBS error: %s\n", error->text.c_str());
                    return 1;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::puts("Fix Scenes didn't finish within 30 s");
        return 1;
    });

}  // namespace
