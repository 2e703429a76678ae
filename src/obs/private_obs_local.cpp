#include "obs/private_obs_local.h"

#include "obs_crash/obs_crash.h"
#include "platform/files.h"
#include "private_obs/folders.h"
#include "private_obs/obs_log.h"
#include "private_obs/plugin_install.h"
#include "private_obs/port_owner.h"
#include "private_obs/process.h"
#include "private_obs/profile.h"
#include "private_obs/saved_scenes.h"
#include "private_obs/websocket_config.h"

#include <chrono>
#include <filesystem>

namespace obs {
namespace {

WebsocketAccess ours(const private_obs::WebsocketAccess& access) { return {access.port, access.password}; }

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalObs private_obs_local(const std::filesystem::path& system_obs, std::chrono::seconds startup_grace) {
    LocalObs local;
    local.lock = []() -> std::shared_ptr<void> {
        auto lock = private_obs::LaunchLock::acquire();
        if (!lock) {
            private_obs::log("couldn't take the launch lock: " + lock.error());
            return nullptr;
        }
        return std::make_shared<private_obs::LaunchLock>(std::move(*lock));
    };
    local.is_running = [] { return private_obs::running_pid().has_value(); };
    local.read_websocket_config = []() -> korvane::Result<std::optional<WebsocketAccess>> {
        auto read = private_obs::read_websocket_config();
        if (!read) return korvane::fail(read.error());
        if (!*read) return std::optional<WebsocketAccess>();
        return std::optional(ours(**read));
    };
    local.check_crash = [startup_grace]() -> std::optional<CrashFinding> {
        // The reaper saw how the OBS this process launched ended: a signal is the surest sign.
        // Only that OBS, dying before it had been connected for a while, crashed while starting;
        // one started elsewhere (an earlier run, another program) may have run a whole show.
        auto last = private_obs::last_exit();
        auto logs = private_obs::logs_dir();
        auto newest = logs ? private_obs::newest_log(*logs) : std::nullopt;
        if (last && (!newest || last->log_name != newest->filename().string())) last.reset();
        // Its end noted by the quit Korvane asked for (also in another run, or of an OBS started
        // elsewhere): a quit it finished, or an end by force, is no crash.
        auto quit = private_obs::noted_quit();
        if (quit && newest && quit->log_name == newest->filename().string()) {
            private_obs::log(quit->forced ? "its last run was ended by Korvane, when it didn't quit: no crash"
                                          : "its last run ended with the quit Korvane asked for: no crash");
            return std::nullopt;
        }
        obs_crash::ObsExit exit{.while_starting = false};
        if (last) {
            // Korvane ended it by force (it hung, or was in the way of a port move): no crash.
            if (last->ended_by_korvane) {
                private_obs::log("its last run was ended by Korvane: no crash");
                return std::nullopt;
            }
            exit.signal = last->signal;
            exit.while_starting = !last->connected_for || *last->connected_for < startup_grace;
        }
        auto report = obs_crash::check_obs_crash(unix_now(), exit);
        const std::string log_name = newest ? newest->filename().string() : "none";
        if (!report) {
            private_obs::log("its last run left no sign of a crash (log " + log_name + ")");
            return std::nullopt;
        }
        if (report->already_recorded) private_obs::log("its crash was told already (log " + log_name + ")");
        return CrashFinding{obs_crash::crash_notice(*report), report->crash_loop, report->already_recorded};
    };
    local.clear_sentinels = [] { private_obs::clear_sentinels(); };
    local.prepare_profile = [system_obs]() -> korvane::Result<WebsocketAccess> {
        auto prepared = private_obs::prepare_profile(system_obs);
        if (!prepared) return korvane::fail(prepared.error());
        return ours(*prepared);
    };
    local.tidy_saved_scenes = [](const std::vector<std::string>& keep) { return private_obs::tidy_saved_scenes(keep); };
    local.install_plugin = []() -> korvane::Result<bool> {
        auto plugins = private_obs::plugins_dir();
        if (!plugins || !companion_install::carried_bundle_path()) return false;
        std::error_code ec;
        bool present = std::filesystem::is_directory(*plugins / companion_install::bundle_name, ec);
        if (present && !companion_install::installed_differs(*plugins)) return false;
        auto installed = companion_install::install(*plugins);
        if (!installed) return korvane::fail(installed.error());
        private_obs::log("installed the Companion Plugin " + companion_install::carried_version());
        return true;
    };
    local.launch = [](std::uint16_t port) -> korvane::Result<void> {
        auto launched = private_obs::launch(port);
        if (!launched) return korvane::fail(launched.error());
        return {};
    };
    local.check_port = [](std::uint16_t port) {
        auto pid = private_obs::running_pid();
        if (!pid) return PortCheck::NotListening;
        // A port nothing has bound has no listener: its owner is only looked for once one is bound.
        // Reading the kernel's connection tables walks all of them, which every 10 ms while OBS
        // starts took a good part of a processor from that start.
        if (!private_obs::port_is_free(port)) switch (private_obs::port_owner(port, *pid)) {
            case private_obs::PortOwner::Process: return PortCheck::Ours;
            case private_obs::PortOwner::Other: return PortCheck::Taken;
            case private_obs::PortOwner::Unknown: return PortCheck::Unknown;
            case private_obs::PortOwner::Nobody: break;
        }
        auto console = private_obs::console_log_path();
        auto output = console ? files::read(*console) : std::nullopt;
        if (output && private_obs::websocket_listen_failed(*output)) return PortCheck::ListenFailed;
        return PortCheck::NotListening;
    };
    local.quit = [] { return private_obs::quit_and_wait(); };
    local.note_connected = [] {
        if (auto pid = private_obs::running_pid()) private_obs::note_connected(*pid);
    };
    local.log = [](const std::string& text) { private_obs::log(text); };
    return local;
}

}  // namespace obs
