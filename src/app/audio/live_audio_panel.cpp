/*
 * Joins the list of staged sounds to the window that shows them: it turns entries into display
 * rows, draws them, and applies any click to the very list they were drawn from.
 */
#include "app/audio/live_audio_panel.h"

#include "app/audio/live_audio_sources_window.h"

#include <fmt/format.h>

namespace app::ui {

bool live_audio_sources_body(ShowModel& model, AudioObsPort& obs, LiveAudioHold& hold) {
    const auto list = live_audio_sources(model, hold);
    std::vector<LiveAudioRow> rows;
    for (const auto& entry : list) {
        const auto& layer = model.layers[entry.row];
        const auto& shot = layer.shots[entry.shot];
        LiveAudioRow row;
        row.side = entry.side;
        row.layer = layer.name ? *layer.name : fmt::format("Layer {}", entry.row + 1);
        row.shot = shot.display_name(entry.shot);
        row.muted = shot.muted;
        row.soloed = live_audio_soloed(model, list, entry);
        row.cued = live_audio_cued(model, list, entry);
        rows.push_back(std::move(row));
    }
    const auto clicks = live_audio_sources_window(rows);
    LiveAudioRequests requests;
    // A click comes back as a row index. It fits `list` because the loop above adds exactly one
    // row per entry in the same order; skipping an entry there would send clicks to the wrong
    // source.
    if (clicks.solo) requests.solo = list[*clicks.solo];
    if (clicks.cue) requests.cue = list[*clicks.cue];
    requests.restore_all = clicks.restore_all;
    if (!requests.any()) return false;
    apply_live_audio_requests(model, obs, list, requests, hold);
    return true;
}

}  // namespace app::ui
