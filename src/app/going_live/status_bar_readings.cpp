// The status bar in the window: its readings gathered each frame.
#include "app/going_live/going_live_desk.h"

#include "app/app_state.h"
#include "app/controllers.h"
#include "app/desk_hooks/audio_port.h"
#include "app/desk_hooks/deck_port.h"
#include "app/desk_context.h"
#include "app/going_live/status_bar.h"
#include "app/desk_hooks/stream_health_state.h"
#include "app/desk_hooks/staging_port.h"
#include "settings/app_settings.h"

// Gathers from four places: the OBS control in the context, the hooks, the stream watch and the
// health state. health() dereferences its pointer without a test, so the health state must exist
// before the bar is drawn.
app::StatusBarModel app::GoingLiveDesk::status_bar_model() {
    app::StatusBarModel m;
    m.obs_connected = context_.obs_control().is_connected();
    if (m.obs_connected && hooks_->obs_view().not_answering_since)
        m.obs_silent_secs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(now() - *hooks_->obs_view().not_answering_since).count());
    // This test doesn't depend on the connection: the last sample goes on showing after a
    // disconnect for as long as last_stats holds it.
    if (const auto& last = stream_watch_.last_stats) {
        m.cpu_usage = last->cpu_usage;
        m.active_fps = last->active_fps;
        m.obs_memory_mb = last->memory_mb;
        m.render_skipped = last->render_skipped;
        m.render_total = last->render_total;
        m.output_skipped = last->output_skipped;
        m.output_total = last->output_total;
    }
    const auto& h = health();
    m.memory_used_mb = h.memory_used_mb;
    m.memory_total_mb = h.memory_total_mb;
    m.steadiness = h.steadiness;
    m.rates = h.stats.window_rates();
    m.worst_render_pct = h.stats.worst_render_pct;
    m.worst_encode_pct = h.stats.worst_encode_pct;
    m.worst_congestion = h.stats.worst_congestion;
    // The presence of a start time is what counts as recording, so whoever ends a recording has to
    // clear recording_since.
    m.recording = stream_watch_.recording_since.has_value();
    m.separate_files_stopped = stream_watch_.iso_stopped;
    m.midi_enabled = settings().midi_enabled;
    m.midi_device = hooks_->midi_port();
    if (deck_.deck_connected()) m.stream_deck_keys = deck_.deck_keys();
    m.plugin_outdated = hooks_->obs_view().companion_outdated;
    m.internet_reachable = h.internet_reachable;
    m.internet_check_off = h.internet_check_off;
    for (const auto& stacked : staging_.stacked_picture_shots())
        ++(stacked.program ? m.stacked_on_program : m.stacked_in_preview);
    return m;
}

// A true result from the draw is passed on through the hook, which keeps this desk from reaching
// into another desk's state.
void app::GoingLiveDesk::status_bar() {
    if (app::draw_status_bar(app::status_indicators(status_bar_model())))
        hooks_->open_live_audio_sources();
}
