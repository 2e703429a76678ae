// The frame's checks that keep the link with Korvane's OBS healthy, in their order: OBS's audio
// monitoring devices read every 5 s, the restart for new recording settings, the reconnect after
// a lost connection, the time limit of a video change, and OBS inputs queued for removal. (The
// 8-second rule for a stream that never came up runs with the rest of going live.)
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/texts.h"
#include "settings/app_settings.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "private_obs/watchdog.h"

#include <fmt/format.h>

using namespace std::chrono_literals;

void app::ObsConnectionDesk::obs_watchdogs() {
    read_monitor_devices();
    restart_for_recording_settings();
    reconnect_watch();
    obs_answer_watch();
    mark_retry_watch();
    video_switch_deadline();
    remove_queued_inputs();
}

void app::ObsConnectionDesk::say_hidden_obs_dialogs() {
    for (const auto& title : private_obs::take_hidden_dialogs()) {
        const auto what = title.empty() ? std::string("Korvane's OBS opened a window of its own")
                                        : fmt::format("Korvane's OBS said \u201c{}\u201d in a window of its own", title);
        ctx_.set_status(fmt::format("{}, kept out of sight ({} shows it).", what, app::texts::show_obs), true);
    }
}

// The plugin only reports the devices when asked without a choice; a new connection reads them
// at once.
void app::ObsConnectionDesk::read_monitor_devices() {
    if (!ctx_.obs_control().is_connected()) {
        facts_.monitoring_devices.clear();
        watch_.monitor_devices_read_at.reset();
        return;
    }
    const auto at = ctx_.now();
    if (watch_.monitor_devices_read_at && at - *watch_.monitor_devices_read_at < app::monitor_devices_every) return;
    // While the last read is unanswered the next waits, and goes as soon as it may.
    auto* handle = ctx_.obs_control().handle();
    if (handle && handle->set_monitoring_device(std::nullopt)) watch_.monitor_devices_read_at = at;
}

void app::ObsConnectionDesk::schedule_obs_restart(std::chrono::seconds after) {
    if (watch_.restart.running()) return;
    watch_.restart = {app::RestartPhase::Pending, ctx_.now() + after, nullptr};
}

// OBS reads its recording settings when it starts. A restart that falls due while OBS is not
// connected or something is live is dropped: restarting later by itself would close the
// operator's OBS monitors at a moment they didn't choose. Preflight's "Restart OBS now" stays
// offered while OBS records with older settings.
void app::ObsConnectionDesk::restart_for_recording_settings() {
    auto& restart = watch_.restart;
    const auto at = ctx_.now();
    if (restart.phase == app::RestartPhase::Pending) {
        if (at < restart.at) {
            hooks_.request_repaint_after(std::chrono::duration_cast<std::chrono::milliseconds>(restart.at - at));
            return;
        }
        if (!ctx_.settings().private_obs) {
            diagnostics::log("restart for new recording settings dropped: OBS isn't Korvane's own");
            restart = {};
            return;
        }
        if (!hooks_.can_restart_obs()) {
            diagnostics::log("restart for new recording settings dropped: OBS isn't connected, or something is live");
            restart = {};
            return;
        }
        ctx_.say("Restarting Korvane's OBS so it records with its new settings…");
        restart = {app::RestartPhase::Running, at, std::make_shared<private_obs::RestartQuit>()};
        hooks_.private_obs()->quit_for_restart(restart.quit);
        return;
    }
    if (restart.phase == app::RestartPhase::Running && ctx_.obs_control().is_connected() &&
        at - restart.at >= app::restart_quit_limit + 1s) {
        restart = {};
        ctx_.set_status("Korvane's OBS didn't quit, so its new recording settings wait for its next start.", true);
    }
}

// After a lost connection: the next attempt once its time has come, one at a time. After a
// restart's quit the first attempt goes as soon as OBS has ended; later ones keep the spacing.
void app::ObsConnectionDesk::reconnect_watch() {
    if (!obs_.auto_reconnect || obs_.connecting || ctx_.obs_control().is_connected() || !obs_.reconnect_at) return;
    const auto& restart = watch_.restart;
    if (restart.running() && obs_.reconnect_attempt == 0) {
        if (!restart.quit->gone.load()) {
            hooks_.request_repaint_after(100ms);
            return;
        }
    } else if (ctx_.now() < *obs_.reconnect_at) {
        return;
    }
    obs_.reconnect_at.reset();
    ++obs_.reconnect_attempt;
    ctx_.say(fmt::format("Reconnecting to OBS… (attempt {})", obs_.reconnect_attempt));
    connect_obs();
}

void app::ObsConnectionDesk::remove_queued_inputs() {
    auto names = std::exchange(watch_.inputs_to_remove, {});
    auto* handle = ctx_.obs_control().handle();
    for (auto& name : names) {
        if (handle) handle->remove_input(std::move(name));
        else diagnostics::log(fmt::format("input removal of '{}' dropped: OBS isn't connected", name));
    }
}
