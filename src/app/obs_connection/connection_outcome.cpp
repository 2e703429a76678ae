// What the connection's news does to the desk's own state: a stage of the attempt, the
// connection made, refused or lost, and OBS's outputs as its poller reports them. The App's
// event pump hands the news here and tells the other desks in its own order.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"

#include "diagnostics/log.h"
#include "obs/companion_config.h"
#include "obs/connection_task.h"
#include "obs/guest_sources.h"
#include "obs/obs_handle.h"
#include "obs/obs_windows.h"
#include "obs/plugin_outputs.h"

#include <fmt/format.h>

#include <utility>

namespace app {

void ObsConnectionDesk::note_show_inputs_now() {
    // An attempt under way judges the show's shots as they are now.
    if (obs_.connecting) obs_.show_inputs_now->set(show_input_names());
}

bool ObsConnectionDesk::take_connected() {
    // A mark failure of the last OBS is news again for this one.
    obs_.mark_retry.reset();
    obs_.mark_error_shown = false;
    if (watch_.restart.running()) {
        watch_.restart = {};
        ctx_.say("Korvane's OBS restarted.");
    }
    // What the last OBS reported doesn't carry over to this one.
    obs_.last_answer_at.reset();
    obs_.not_answering_since.reset();
    obs_.connected_once = true;
    reports_.browser_render_shown = 3;  // a new OBS: its render test is news
    reports_.plugin_missing = false;    // and whether it runs the plugin is asked anew
    obs_.connecting = false;
    obs_.phase = 4;
    obs_.connect_error.reset();
    obs_.auto_reconnect = false;
    obs_.reconnect_attempt = 0;
    obs_.reconnect_at.reset();
    // Lists and reports of the last OBS don't hold for this one; the audit waits for the resync
    // after the connection to land.
    facts_.capture_windows.reset();
    facts_.capture_displays.reset();
    // A clip that stood paused in Preview stands paused there again, as the resync puts it back.
    paused_preview_clips_ = app::paused_preview_clips(show_, media_reports_.media_status);
    media_reports_ = {};
    media_reports_.audit_due_at = ctx_.now() + std::chrono::seconds(5);
    media_reports_.drift_requested_at = ctx_.now();
    return std::exchange(obs_.was_active_at_connect, false);
}

void ObsConnectionDesk::tidy_obs_after_connect(bool destination_test_running) {
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    // A destination test an earlier run left in OBS ends; the plugin reports whether its
    // projectors stay on top.
    if (!destination_test_running)
        handle->end_test_output({}, {std::string(obs::destination_test_scenes[0]),
                                     std::string(obs::destination_test_scenes[1])}, true);
    handle->tidy_scene_collection();
    // The green room and the Live guests tiles wait in OBS before any guest comes.
    obs::prepare_guest_pages(*handle);
    obs::set_projectors_on_top(*handle, ctx_.settings().obs_projectors_always_on_top ? std::optional(true)
                                                                                     : std::nullopt);
    obs::read_companion_config(*handle);
}

void ObsConnectionDesk::remove_leftover_placeholders() {
    if (auto* handle = ctx_.obs_control().handle()) handle->remove_placeholders();
}

void ObsConnectionDesk::take_connect_failure(const std::string& error, bool held_back) {
    obs_.connecting = false;
    obs_.phase = 4;
    obs_.connect_error = error;
    ctx_.set_status(fmt::format("Connect failed: {}", error), true);
    if (held_back) {
        // Automatic attempts would only be refused again; Connect to OBS starts it.
        obs_.auto_reconnect = false;
        obs_.reconnect_attempt = 0;
        obs_.reconnect_at.reset();
    } else if (obs_.auto_reconnect) {
        obs_.reconnect_at = ctx_.now() + obs::reconnect_delay(static_cast<int>(obs_.reconnect_attempt) + 1);
    }
}

void ObsConnectionDesk::take_connection_loss(bool told_outputs_cut) {
    // Its poller ended with the connection: what it said last no longer holds.
    facts_.polled_outputs.clear();
    obs_.putting_show_back = false;
    obs_.taking_back_on_air = false;
    if (watch_.restart.running()) {
        // The exit watch ends an OBS that hangs in its shutdown only once it has let go.
        watch_.restart.quit->connection_lost = true;
        ctx_.say("Korvane's OBS quit to restart; starting it again…");
    } else if (!told_outputs_cut) {
        ctx_.set_status("OBS connection lost.", true);
    }
}

void ObsConnectionDesk::reconnect_after_loss() {
    if (!obs_.connected_once) return;
    obs_.auto_reconnect = true;
    obs_.reconnect_attempt = 0;
    obs_.reconnect_at = ctx_.now() + std::chrono::seconds(3);
}

void ObsConnectionDesk::take_outputs(bool streaming, bool recording) {
    // The log tells afterwards what the exit step believed about OBS's outputs.
    if (streaming != obs_.streaming || recording != obs_.recording)
        diagnostics::log(fmt::format("OBS {} and {}", streaming ? "streams" : "doesn't stream",
                                     recording ? "records" : "doesn't record"));
    obs_.streaming = streaming;
    obs_.recording = recording;
}

}  // namespace app
