// The status bar in the running App: its readings gathered from the App each frame.
#include "app/app.h"
#include "app/deck/deck_desk.h"

#include "app/audio/midi_controls.h"
#include "app/build/build_desk.h"
#include "app/going_live/status_bar.h"
#include "app/staging/staging_desk.h"

// Begins with a default model and overwrites what is known this frame, so a field behind a
// condition keeps its default when that condition fails.
app::StatusBarModel App::status_bar_model() {
    app::StatusBarModel m;
    m.obs_connected = services_.obs->is_connected();
    // Silence counts only while connected, so a leftover not_answering_since can't show for a link
    // that is down. The cast drops the fraction: 2.9 s gives 2.
    if (m.obs_connected && obs_connection_desk().obs_view().not_answering_since)
        m.obs_silent_secs = static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(now() - *obs_connection_desk().obs_view().not_answering_since).count());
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
    m.recording = stream_watch_.recording_since.has_value();
    m.separate_files_stopped = stream_watch_.iso_stopped;
    m.midi_enabled = settings_.midi_enabled;
    if (midi_) m.midi_device = midi_->port;
    if (deck_desk().deck().connected) m.stream_deck_keys = deck_desk().deck().keys;
    m.plugin_outdated = obs_connection_desk().obs_view().companion_outdated;
    m.internet_reachable = h.internet_reachable;
    m.internet_check_off = h.internet_check_off;
    // The conditional picks which counter the increment applies to, so each stacked shot raises
    // exactly one of them.
    for (const auto& stacked : staging_->stacked_picture_shots())
        ++(stacked.program ? m.stacked_on_program : m.stacked_in_preview);
    return m;
}

// Rebuilds the model on each call, so nothing is cached between frames. When the draw returns
// true, only a flag in the build desk's state is set here.
void App::status_bar() {
    if (app::draw_status_bar(app::status_indicators(status_bar_model())))
        build().state.live_audio_sources_open = true;
}
