// Audio levels and fades: the level each staged shot gets in OBS, the bus levels applied to the
// shots on Program and in Preview, the song fades a TAKE or a play key starts, the background
// level's glide, and the frame's fade step. Every fade line of the log begins with "[fade] ".
#include "app/show/audio_fades.h"
#include "app/show/row_queries.h"
#include "app/show/stacking.h"
#include "app/staging/staging_desk.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <set>

namespace app {

namespace {

using Seconds = std::chrono::duration<float>;

float seconds_between(StagingClock::time_point from, StagingClock::time_point to) {
    return std::chrono::duration_cast<Seconds>(to - from).count();
}

// A float as the fade log writes it: the shortest form, with ".0" on whole numbers.
std::string decimal(float value) {
    auto text = fmt::format("{}", value);
    // A whole 3 formats as 3 and gets .0; the n in the searched set leaves inf and nan alone, and
    // the e leaves exponents alone.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

bool holds_songs(const Layer& layer) {
    return layer.audio && std::any_of(layer.shots.begin(), layer.shots.end(), is_audio_file_shot);
}

}  // namespace

bool audible_on_program(const Shot& shot) {
    // A camera sounds only once OBS has made its microphone's item.
    if (shot.source_type == show::SourceType::Camera) return rows::audible_kind(shot) && shot.background_item_a;
    return rows::audible_kind(shot);
}

std::string background_mode_text(const show::Background& mode) {
    if (mode.is_full()) return "Full";
    if (const auto* lower = std::get_if<show::Background::Lower>(&mode.value))
        return fmt::format("Lower {{ db: {} }}", decimal(lower->db));
    return "Off";
}

// A row past the end counts as no song row, so callers need no range check first.
bool StagingDesk::is_song_row(std::size_t row) const {
    return row < model_->layers.size() && holds_songs(model_->layers[row]);
}

void StagingDesk::restore_program_levels() {
    const auto& model = *model_;
    for (const auto& [row, index] : rows::audible_staged_shots(model, model.program(), true)) {
        const Shot& shot = model.layers[row].shots[index];
        // A song in a fade is skipped: its level belongs to the fade steps, and sending the full
        // level here would make it jump up.
        if (!audible_on_program(shot) || fades_.names(shot.id)) continue;
        obs_->set_volume(rows::sound_input(shot), staged_shot_level(shot.id, shot.volume));
    }
}

void StagingDesk::apply_master_level() {
    const auto& model = *model_;
    // An input that also sounds on Program keeps its Program level.
    const auto on_program = rows::sound_input_names(model, rows::audible_staged_shots(model, model.program(), true));
    std::vector<Shot> in_preview;
    for (const auto& [row, index] : rows::audible_staged_shots(model, model.preview(), true))
        in_preview.push_back(model.layers[row].shots[index]);
    // Two Preview shots can share an input; the first level listed for it wins and later ones are
    // not sent.
    std::set<std::string> sent;
    for (auto& [input, level] : rows::master_level_targets(
             in_preview, {on_program.begin(), on_program.end()}, bus_gain(model.preview_level_db())))
        if (sent.insert(input).second) obs_->set_volume(std::move(input), level);
}

void StagingDesk::start_song_fades() {
    const auto& model = *model_;
    const auto at = now();
    // The plan is emptied as it is read, so a hold serves one TAKE at most, even when its song
    // turns out not to be on air.
    for (const auto& hold : std::exchange(fades_.plan, {})) {
        if (hold.row >= model.program().rows.size() || model.program().rows[hold.row] != hold.shot) {
            hooks_->log(fmt::format("[fade] layer {}: the song isn't on air after the TAKE, no fade", hold.row));
            continue;
        }
        const Shot* shot = shot_in_row(hold.row, hold.shot);
        if (!shot) continue;
        // The level at this moment becomes the top of the ramp, and is what the input is set back
        // to once the fade is over.
        const float from = staged_shot_level(shot->id, shot->volume);
        hooks_->log(fmt::format("[fade] \"{}\" fades out over {} s from {:.3f}", shot->name, hold.seconds, from));
        fades_.songs.push_back({rows::sound_input(*shot), at, at, std::nullopt, hold.row, shot->id, from, hold.seconds, false});
    }
}

// Comes before the TAKE: the song is staged so the TAKE keeps it, and a plan entry is left for
// start_song_fades to turn into a fade. Row and index must be valid, as neither is checked.
void StagingDesk::hold_song_for_fade(std::size_t row, std::size_t index, float seconds) {
    const ShotId id = model_->layers[row].shots[index].id;
    // Staging runs with running media kept, and the earlier flag value is put back afterwards, so
    // a caller that had already set it keeps it.
    const bool was = std::exchange(take_state_.keep_running_media, true);
    stage_shot(row, index);
    take_state_.keep_running_media = was;
    hooks_->log(fmt::format("[fade] layer {}: kept on air through the TAKE, to fade over {} s", row, seconds));
    fades_.plan.push_back({id, row, seconds});
}

void StagingDesk::preview_cue_background_fade() {
    auto& model = *model_;
    // Full stands when no cue is on Program, the rundown index is out of range or the cue is not
    // in the active rundown.
    show::Background mode = show::Background::full();
    if (const auto& cue_id = take_state_.program_cue; cue_id && model.active_rundown() < model.rundowns.size()) {
        for (const auto& cue : model.rundowns[model.active_rundown()].cues)
            if (cue.id == *cue_id) mode = cue.background;
    }
    const float target = mode.gain();
    // A running glide is judged by where it is heading, so asking for the same target again does
    // not restart it. A new glide still starts from the level reached: one going from 1.0 to 0.25
    // and turned back at 0.6 climbs from 0.6 to 1.0.
    const float current = fades_.background ? fades_.background->to_level : model.background_level();
    if (std::abs(target - current) < 0.0001f) return;
    hooks_->log(fmt::format("[fade] background {}: {:.3f} to {:.3f} over {} s", background_mode_text(mode), current,
                            target, 1.5));
    const auto at = now();
    fades_.background = BackgroundFade{at, at, model.background_level(), target};
}

void StagingDesk::play_or_fade_song(std::size_t row, std::size_t index) {
    auto& model = *model_;
    if (!obs_->is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return;
    if (row >= model.program().rows.size() || row >= model.preview().rows.size()) return;
    const Shot& song = model.layers[row].shots[index];
    const ShotId id = song.id;

    // The key toggles: a song on Program fades out, but one already fading falls through and
    // starts again from the top.
    if (model.program().rows[row] == id && !fades_.names(id)) {
        const float from = staged_shot_level(id, song.volume);
        hooks_->log(fmt::format("[fade] \"{}\" ■: fades out over {} s from {:.3f}", song.name, 3, from));
        const auto at = now();
        fades_.songs.push_back({rows::sound_input(song), at, at, std::nullopt, row, id, from, play_key_fade_seconds, true});
        return;
    }
    if (!song.item_a) {
        status("That sound is still being made in OBS. Try again in a moment.");
        return;
    }
    hooks_->log(fmt::format("[fade] \"{}\" ▶: on air from the top", song.name));
    // Cancels the song's fades, including one that has ended and is waiting to be removed, and
    // lifts the input back to its level before the song plays.
    std::erase_if(fades_.songs, [&](const SongFade& fade) {
        if (fade.shot != id) return false;
        obs_->set_volume(fade.input, fade.from_level);
        return true;
    });

    // A song row is written into both stagings and played directly, without a row TAKE; a sound on
    // another kind of row is staged and then taken.
    if (is_song_row(row)) {
        model.put_on_program(row, id);
        model.put_in_preview(row, id);
        obs_->play_sound(rows::sound_input(song), staged_shot_level(id, song.volume));
    } else {
        stage_shot(row, index);
        take_rows({row});
    }
    sync_audio_monitoring();
}

bool StagingDesk::step_audio_fades() {
    auto& model = *model_;
    const auto at = now();

    if (!fades_.songs.empty()) {
        // With a 300 ms transition, settle is 700 ms and limit is 2.1 s, so a 3 s fade passes its
        // limit after 5.1 s.
        const auto settle = std::chrono::milliseconds(take_state_.transition_duration_ms) + std::chrono::milliseconds(400);
        const float limit = 3.0f * std::chrono::duration_cast<Seconds>(settle).count();
        std::vector<std::size_t> finished;
        std::vector<bool> remove(fades_.songs.size(), false);
        for (std::size_t k = 0; k < fades_.songs.size(); ++k) {
            auto& fade = fades_.songs[k];
            if (fade.ended) {
                // An ended fade stays listed for the settle time, so the input is not raised again
                // while the transition taking it off air may still be running.
                if (at - *fade.ended >= settle) remove[k] = true;
                continue;
            }
            // Keeps the division below from meeting a zero length.
            const float length = std::max(fade.seconds, 0.1f);
            const float elapsed = seconds_between(fade.started, at);
            if (!fade.past_limit && elapsed > length + limit) fade.past_limit = true;
            const float p = elapsed / length;
            if (p < 1.0f) {
                // The gain falls linearly in amplitude, one request per step at most.
                if (at - fade.last_step >= fade_step_interval) {
                    // Halfway through, a fade from 0.8 sends 0.4.
                    obs_->set_volume(fade.input, (1.0f - p) * fade.from_level);
                    fade.last_step = at;
                }
            } else if (fade.past_limit) {
                finished.push_back(k);
            }
        }
        for (auto k : finished) {
            // Taking a row off air never adds or removes fades, so the index stays good.
            auto& fade = fades_.songs[k];
            hooks_->log(fmt::format("[fade] layer {}: faded, taken off air", fade.row));
            // The last step may have stopped short of silence, so zero is sent before the row is
            // cleared.
            obs_->set_volume(fade.input, 0.0f);
            fade.ended = at;
            // If the row now holds another shot, or none, it is left alone; only the faded song
            // may be cleared.
            if (fade.row < model.program().rows.size() && model.program().rows[fade.row] == fade.shot) {
                const auto row = fade.row;
                clear_row(row);
            }
        }
        // The input plays at its level again the next time it is used.
        for (std::size_t k = fades_.songs.size(); k-- > 0;) {
            if (!remove[k]) continue;
            obs_->set_volume(fades_.songs[k].input, fades_.songs[k].from_level);
            // Walking from the back keeps the indexes of the fades still to be visited valid after
            // an erase.
            fades_.songs.erase(fades_.songs.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }

    if (auto& fade = fades_.background) {
        const float p = std::min(seconds_between(fade->started, at) / 1.5f, 1.0f);
        bool changed = true;
        // The end level is set exactly and without waiting for the step interval, so rounding or a
        // late frame does not leave it short of the target.
        if (p >= 1.0f) {
            model.set_background_level(fade->to_level);
            fades_.background.reset();
        } else if (at - fade->last_step < fade_step_interval) {
            changed = false;
        } else {
            model.set_background_level(fade->from_level + p * (fade->to_level - fade->from_level));
            fade->last_step = at;
        }
        if (changed) {
            for (const auto& [row, index] : rows::audible_staged_shots(model, model.program(), true)) {
                const Shot& shot = model.layers[row].shots[index];
                if (!model.layers[row].audio || !audible_on_program(shot) || fades_.names(shot.id)) continue;
                obs_->set_volume(rows::sound_input(shot), staged_shot_level(shot.id, shot.volume));
            }
        }
    }
    return !fades_.songs.empty();
}

}  // namespace app
