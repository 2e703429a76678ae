// Clearing rows back to standby: a row, a song row, every row at once. Nothing is deleted; only
// the stagings change, and Program goes dark through a row TAKE, never by hiding its items.
#include "app/show/audio_fades.h"
#include "app/staging/staging_desk.h"
#include "app/show/row_queries.h"

#include <fmt/format.h>

namespace app {

void StagingDesk::clear_row(std::size_t row) {
    auto& model = *model_;
    if (!obs_->is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    if (row >= model.layers.size()) return;
    // A song is never faded here: the fades call this once they have ended.
    if (is_song_row(row)) {
        stop_song_row(row);
        return;
    }
    const bool on_air = row < model.program().rows.size() && model.program().rows[row].has_value();
    const bool changed = unstage_preview_row(row);
    if (on_air) {
        take_rows({row});
        sync_audio_monitoring();
    } else if (changed) {
        push_staging_to_obs();
    }
}

void StagingDesk::stop_song_row(std::size_t row) {
    auto& model = *model_;
    if (row >= model.program().rows.size() || row >= model.preview().rows.size()) return;
    const auto song = model.program().rows[row] ? model.program().rows[row] : model.preview().rows[row];
    if (!song) return;
    model.put_on_program(row, std::nullopt);
    model.put_in_preview(row, std::nullopt);
    // Only the playback stops: the song's items stay where they are in both scenes.
    if (row < model.layers.size())
        for (const auto& shot : model.layers[row].shots)
            if (shot.id == *song) obs_->stop_sound(rows::sound_input(shot));
    sync_audio_monitoring();
}

void StagingDesk::clear_to_standby() {
    auto& model = *model_;
    if (!obs_->is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    remove_retired_inputs();
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (is_song_row(row)) stop_song_row(row);

    std::size_t taken_off = 0;
    std::size_t emptied = 0;
    for (const auto& slot : model.program().rows) taken_off += slot.has_value();
    for (const auto& slot : model.preview().rows) emptied += slot.has_value();

    bool changed = false;
    for (std::size_t row = 0; row < model.preview().rows.size(); ++row) changed = unstage_preview_row(row) || changed;
    if (taken_off > 0) {
        std::vector<std::size_t> every_row(model.program().rows.size());
        for (std::size_t row = 0; row < every_row.size(); ++row) every_row[row] = row;
        take_rows(every_row);
        sync_audio_monitoring();
    } else if (changed) {
        push_staging_to_obs();
    }

    take_state_.program_cue.reset();
    model.set_background_level(1.0f);
    fades_.background.reset();
    if (hooks_->cues_after_standby(taken_off == 0))
        status(fmt::format(
            "Cleared to standby — {} taken off air. The cue being built comes back to Preview. Nothing was deleted.",
            taken_off));
    else
        status(fmt::format("Cleared to standby — {} taken off air, {} emptied out of Preview. Nothing was deleted.",
                           taken_off, emptied));
}

}  // namespace app
