// OBS lost while on air. Korvane's own OBS that has ended took the stream and the recording
// with it: the operator is told at once, again once OBS is back (with what to press), and the
// banner says it until both are started again. A connection lost while OBS still runs is
// checked against the next connection's first reading of OBS's outputs.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/app_state.h"
#include "settings/app_settings.h"

#include "diagnostics/log.h"

#include <fmt/format.h>

void app::GoingLiveDesk::outputs_started_again(bool stream, bool recording) {
    auto& cut = live_.outputs_cut;
    if (!cut) return;
    if (stream) cut->stream = false;
    if (recording) cut->recording = false;
    if (!cut->any()) cut.reset();
}

void app::GoingLiveDesk::forget_stream_counters() {
    stream_watch_.prev_output_skipped.reset();
    stream_watch_.prev_output_total.reset();
    stream_watch_.last_stats.reset();
}

bool app::GoingLiveDesk::note_outputs_at_connection_loss() {
    const bool streaming = hooks_->obs_view().streaming || live_.stream_active;
    const bool recording = hooks_->obs_view().recording;
    if (!streaming && !recording) return false;
    app::OutputsCut cut;
    cut.stream = streaming;
    cut.recording = recording;
    // Korvane's OBS no longer runs: nothing of it goes out any more.
    cut.obs_gone = settings().private_obs && hooks_->private_obs_ended();
    live_.outputs_cut = cut;
    diagnostics::log(fmt::format("OBS connection lost while {} went out; OBS {}", app::cut_outputs_named(cut),
                                 cut.obs_gone ? "has ended" : "still runs"));
    if (!cut.obs_gone) return false;
    // The buttons offer the starts again at once, the badges and clocks stop.
    hooks_->outputs_ended();
    set_status(app::outputs_cut_at_loss_text(cut), true);
    return true;
}

void app::GoingLiveDesk::outputs_cut_after_connect() {
    const auto& cut = live_.outputs_cut;
    if (cut && cut->known() && cut->any()) set_status(app::outputs_cut_after_reconnect_text(*cut), true);
}

void app::GoingLiveDesk::check_outputs_cut(bool stream_active, bool record_active) {
    auto& cut = live_.outputs_cut;
    if (!cut || cut->checked || !hooks_->obs_view().connected_once || !context_.obs_control().is_connected()) return;
    const bool was_known = cut->known();
    cut->checked = true;
    cut->stream = cut->stream && !stream_active;
    cut->recording = cut->recording && !record_active;
    if (!cut->any()) {
        cut.reset();
        return;
    }
    // OBS kept running through the loss, yet what went out has stopped.
    if (!was_known) set_status(app::outputs_cut_after_reconnect_text(*cut), true);
}

void app::GoingLiveDesk::note_obs_crash() {
    if (live_.outputs_cut) live_.outputs_cut->obs_crashed = true;
}
