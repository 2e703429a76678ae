// obs connect: the real connection task against Korvane's private OBS (started when it isn't
// running), printing every UiEvent as it arrives until interrupted. With --reconnect it connects
// again after a failed or lost connection, as the application does with automatic reconnection.
#include "event_text.h"
#include "interrupt.h"
#include "obs_command.h"

#include "obs/connection_task.h"
#include "obs/obs_handle.h"
#include "obs/private_obs_local.h"
#include "obs/ui_event.h"
#include "private_obs/installed.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace {


// Starts the connection, then polls the event channel until an interrupt, or until the first
// outcome with --once. Both ways out return 0, even after a failed connection, so the result has
// to be read from the printed events.
ObsSubcommand connect_command(
    "connect",
    "obs connect [--obs PATH] [--once] [--reconnect] [--meters]  run the connection task (launching Korvane's "
    "OBS when it isn't running), print each UiEvent",
    [](const ObsDevOptions& o) -> int {
        obs::ConnectRequest request{o.connect.host, o.connect.port, o.connect.password, {}};
        std::optional<std::string> system_obs;
        bool once = false, reconnect = false, meters = false;
        const auto& args = o.rest;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--obs" && i + 1 < args.size()) system_obs = args[++i];
            else if (args[i] == "--once") once = true;
            else if (args[i] == "--reconnect") reconnect = true;
            else if (args[i] == "--meters") meters = true;
            else return std::fprintf(stderr, "obs connect: unknown argument '%s'\n", args[i].c_str()), 2;
        }
        // Set up before connecting, so that an interrupt during the connection attempt is also
        // seen by the loop.
        stop_on_interrupt();
        auto [handle, channel] = obs::ObsHandle::create();
        auto local = obs::private_obs_local(private_obs::system_obs_path(system_obs));
        obs::connect(*handle, request, local);
        bool ended = false;
        int attempt = 0;
        std::optional<std::chrono::steady_clock::time_point> next_connect;
        while (!interrupted()) {
            for (auto& event : channel->drain()) {
                // These two kinds are left out of the print unless --meters is given, but they are
                // still drained with the rest.
                bool high_volume = std::holds_alternative<obs::ui_event::InputMeters>(event) ||
                                   std::holds_alternative<obs::ui_event::PluginAudioLevels>(event);
                if (meters || !high_volume) {
                    std::printf("%s\n", describe_event(event).c_str());
                    // Output to a pipe or file is buffered in blocks; without the flush, events
                    // would show up late.
                    std::fflush(stdout);
                }
                bool failed = std::holds_alternative<obs::ui_event::Disconnected>(event) ||
                              std::holds_alternative<obs::ui_event::ConnectionLost>(event);
                // A successful connection starts the count over, so the delay depends on the
                // failures since the last success. The first failure after it asks for
                // reconnect_delay(1), the next for reconnect_delay(2).
                if (std::holds_alternative<obs::ui_event::Connected>(event)) attempt = 0;
                // Success and failure both count as an outcome for --once, and once set it stays
                // set.
                ended = ended || failed || std::holds_alternative<obs::ui_event::Connected>(event);
                if (failed && reconnect) {
                    auto delay = obs::reconnect_delay(++attempt);
                    std::printf("(connecting again in %lld s)\n", static_cast<long long>(delay.count()));
                    // Only one attempt is ever pending: another failure before it is due replaces
                    // the time.
                    next_connect = std::chrono::steady_clock::now() + delay;
                }
            }
            if (next_connect && std::chrono::steady_clock::now() >= *next_connect) {
                // Cleared before connecting, or the loop would start a new attempt on every pass.
                next_connect.reset();
                obs::connect(*handle, request, local);
            }
            // --reconnect overrides --once, so with both the command runs until interrupted.
            if (once && ended && !reconnect) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    });

}  // namespace
