// Channels, volume, mute and solo, and the MIDI fader slots. Requests come from the current
// rows, but rows and shots can change between drawing and applying: a position that names no
// shot drops the request and says so in the log.
#include "app/audio/audio_desk.h"

#include "app/show/audio_stack.h"
#include "app/show/row_queries.h"
#include "app/show/audio_fades.h"
#include "app/show/stacking.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// The clock is read through now_, because the parameter has already been moved from. One reading
// starts both timers, so the filter sync and the mute poll count from the same moment.
AudioDesk::AudioDesk(ShowModel& model, StagingPort& desk, AudioObsPort& obs, Now now)
    : model_(&model), desk_(&desk), obs_(&obs), now_(std::move(now)) {
    global_filters_.push_back({"Limiter", "limiter_filter", audio_filter_default_settings("limiter_filter"), true});
    global_filters_synced_at_ = now_();
    input_mutes_polled_at_ = global_filters_synced_at_;
}

void AudioDesk::log_dropped(std::string_view what, std::size_t row, std::size_t index) const {
    diagnostics::log(fmt::format("[audio] {} dropped: row {} shot {} names no shot", what, row, index));
}

// ---- channels ------------------------------------------------------------------------------

void AudioDesk::move_audio_channel(std::size_t row, bool up) {
    // ranks holds one entry per layer in row order, so a row number indexes it directly and the
    // whole list can be handed back to the model.
    std::vector<std::uint64_t> ranks;
    for (const auto& layer : model_->layers) ranks.push_back(layer.audio_rank);
    audio_stack::neighbour(ranks, row, up);
    model_->set_audio_ranks(ranks);
}

void AudioDesk::tick_small_mixer_row(std::size_t row, bool on) {
    // A new tick goes to the end, which keeps the list in tick order; widen_mixer relies on that
    // when it cuts the list.
    if (on) small_mixer_rows_.push_back(row);
    else std::erase(small_mixer_rows_, row);
}

void AudioDesk::untick_rows_not_in(const std::vector<std::size_t>& stack) {
    std::erase_if(small_mixer_rows_,
                  [&](std::size_t row) { return std::find(stack.begin(), stack.end(), row) == stack.end(); });
}

void AudioDesk::widen_mixer(bool wide) {
    wide_mixer_ = wide;
    // Narrowing keeps the earliest ticks: rows 5, 2, 7, 0, 3 become 5, 2, 7, 0. Widening leaves
    // the ticks alone.
    if (!wide_mixer_ && small_mixer_rows_.size() > 4) small_mixer_rows_.resize(4);
}

std::optional<ChannelSlot> AudioDesk::channel_shot(std::size_t row) const {
    // The app:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    return app::channel_shot(*model_, last_audio_shot_, row);
}

std::string AudioDesk::channel_line() const {
    std::string line = "channels:";
    const auto stack = audio_channel_order(model_->layers);
    // Channels are numbered by their place in the stack, not by their row. A row with no channel
    // shot, or whose shot is gone, shows "-", as in "channels: Audio 1 = Music/Intro, Audio 2 =
    // Voice/-".
    for (std::size_t p = 0; p < stack.size(); ++p) {
        const auto& layer = model_->layers[stack[p]];
        std::string shot_name = "-";
        if (auto slot = channel_shot(stack[p]))
            if (const Shot* shot = model_->shot_by_id(slot->shot)) shot_name = shot->name;
        line += fmt::format("{} Audio {} = {}/{}", p ? "," : "", p + 1, layer.name_text(), shot_name);
    }
    if (stack.empty()) line += " none";
    return line;
}

std::vector<std::string> AudioDesk::sound_file_inputs() const {
    std::vector<std::string> names;
    for (const auto& layer : model_->layers) {
        // An input is listed once for each shot that uses it, so shots sharing an input repeat its
        // name.
        if (!layer.audio) continue;
        for (const auto& shot : layer.shots)
            if (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File)
                names.push_back(shot.input_name);
    }
    return names;
}

// ---- volume, mute and solo --------------------------------------------------------------

float AudioDesk::effective_gain(const Shot& shot) const { return model_->staged_shot_level(shot.id, shot.volume); }

show::AudioMonitor AudioDesk::monitor_type(const Shot& shot) const {
    // A shot is heard on the monitor only while it is unmuted, monitoring is on and Program holds
    // it; otherwise its stored type stays on the shot and OBS is given Off.
    if (shot.muted || model_->monitoring_off() || !model_->program().holds(shot.id)) return show::AudioMonitor::Off;
    return shot.audio_monitor;
}

void AudioDesk::set_shot_volume(std::size_t row, std::size_t index, float volume) {
    const Shot* found = checked_shot(*model_, row, index);
    if (!found) return log_dropped("volume", row, index);
    // The change is made on a copy and handed back through the model, then passed on to the shots
    // that share the same input. With a fade running the new volume is still stored; just the
    // direct write to OBS is skipped.
    Shot shot = *found;
    shot.volume = volume;
    model_->update_shot(row, index, shot);
    model_->sync_shared_input_shots(shot);
    // A running fade drives the input's volume itself.
    if (desk_->fades().names(shot.id)) return;
    obs_->set_volume(rows::sound_input(shot), effective_gain(shot));
}

void AudioDesk::toggle_shot_mute(std::size_t row, std::size_t index) {
    const Shot* found = checked_shot(*model_, row, index);
    if (!found) return log_dropped("mute", row, index);
    Shot shot = *found;
    shot.muted = !shot.muted;
    model_->update_shot(row, index, shot);
    model_->sync_shared_input_shots(shot);
    const auto& input = rows::sound_input(shot);
    // The time is kept per input name, so shots sharing an input share it. It is noted before the
    // request goes out.
    mutes_sent_at_[input] = now_();
    obs_->set_muted(input, shot.muted);
    // The copy already carries the new mute, so muting sends Off here and unmuting brings back the
    // shot's own type if it is on Program.
    obs_->set_audio_monitor(input, monitor_type(shot));
    resolve_audio_channels();
}

// Pressing the soloed shot again ends the solo, and pressing another moves it. The side's monitor
// types are saved first so the end can restore them. Program changes are stored and sent at once;
// for Preview only a request is left for send_preview_mix, and the shots' own types stay as they
// are.
void AudioDesk::set_shot_audio_monitor(std::size_t row, std::size_t index, std::uint8_t side) {
    const Shot* target = checked_shot(*model_, row, index);
    // side indexes arrays of two, so anything above 1 must be turned away before it is used.
    if (!target || side > 1) return log_dropped("solo", row, index);
    const ShotId id = target->id;
    const auto& staging = side == 0 ? model_->program() : model_->preview();

    // The side's staged sound-capable shots with their monitor types, in row order.
    std::vector<std::pair<ShotId, show::AudioMonitor>> listed;
    for (const auto& [r, i] : rows::audible_staged_shots(*model_, staging, true)) {
        const Shot& shot = model_->layers[r].shots[i];
        listed.emplace_back(shot.id, shot.audio_monitor);
    }
    const auto current = solo_monitor_[side];
    // Taking the save out leaves the side with none, which is the right state after switching off;
    // the other branch stores a new one.
    auto saved = std::exchange(saved_monitors_[side], std::nullopt);

    std::vector<std::pair<ShotId, show::AudioMonitor>> apply;
    const bool switching_off = current == id;
    if (switching_off) {
        apply = saved.value_or(std::vector<std::pair<ShotId, show::AudioMonitor>>{});
        solo_monitor_[side].reset();
    } else {
        std::vector<std::pair<ShotId, show::AudioMonitor>> new_saved;
        for (const auto& [shot, monitor] : listed) {
            auto value = monitor;
            // While a solo is on, the listed types are the solo's own and must not be saved as the
            // originals. With A Off and B monitored, soloing A saves exactly that. Moving the solo
            // to B records A, which loses it, as Off and takes B's monitored type from the earlier
            // save, so ending B's solo gives A Off and B monitored again.
            if (saved) {
                if (shot == current) {
                    value = show::AudioMonitor::Off;
                } else {
                    auto at = std::find_if(saved->begin(), saved->end(), [&](const auto& e) { return e.first == shot; });
                    if (at != saved->end()) value = at->second;
                }
            }
            new_saved.emplace_back(shot, value);
        }
        bool listed_here = false;
        for (const auto& [shot, monitor] : listed) {
            listed_here = listed_here || shot == id;
            apply.emplace_back(shot, shot == id ? show::AudioMonitor::MonitorAndOutput : show::AudioMonitor::Off);
        }
        // A shot outside the side's audible list still gets its solo type.
        if (!listed_here) apply.emplace_back(id, show::AudioMonitor::MonitorAndOutput);
        solo_monitor_[side] = id;
        saved_monitors_[side] = std::move(new_saved);
    }

    if (side == 0) {
        for (const auto& [shot_id, monitor] : apply) {
            // Shots are looked up again by id, since a saved one may have been removed during the
            // solo.
            const Shot* found = model_->shot_by_id(shot_id);
            if (!found) continue;
            Shot shot = *found;
            shot.audio_monitor = monitor;
            model_->update_shot(shot);
            // The shot keeps the type it was given even when OBS is sent Off, so the choice
            // outlives a mute.
            const bool silent = model_->monitoring_off() || shot.muted;
            obs_->set_audio_monitor(rows::sound_input(shot), silent ? show::AudioMonitor::Off : monitor);
        }
    } else {
        preview_solo_ = std::pair{!switching_off, id};
    }
    resolve_audio_channels();
}

void AudioDesk::apply_bus_levels() {
    desk_->restore_program_levels();
    desk_->apply_master_level();
}

void AudioDesk::set_bus_level_db(std::size_t bus, float db) {
    // Any bus other than 0 counts as Preview.
    if (bus == 0) model_->set_program_level_db(db);
    else model_->set_preview_level_db(db);
}

void AudioDesk::turn_bus_level(std::size_t bus, float db) {
    set_bus_level_db(bus, db);
    if (bus == 0) desk_->restore_program_levels();
    else desk_->apply_master_level();
}

void AudioDesk::choose_preview_monitoring(bool preview) { model_->set_monitoring_off(preview); }

void AudioDesk::play_or_fade_song(std::size_t row, std::size_t index) { desk_->play_or_fade_song(row, index); }

void AudioDesk::send_preview_mix() {
    // The request is taken out, so it is sent once; of several presses between two frames the last
    // one counts. A solo sends its one input, and its end sends all of Preview's audible sounds.
    auto request = std::exchange(preview_solo_, std::nullopt);
    if (!request) return;
    std::vector<std::string> inputs;
    if (request->first) {
        if (const Shot* shot = model_->shot_by_id(request->second)) inputs.push_back(rows::sound_input(*shot));
    } else {
        inputs = rows::sound_input_names(*model_, rows::audible_staged_shots(*model_, model_->preview(), true));
    }
    obs_->set_mix_sources(std::move(inputs));
}

// ---- MIDI fader slots -------------------------------------------------------------------

void AudioDesk::refresh_audio_channels(const AudioFrameFacts& facts) {
    FaderSlots slots{};
    if (!facts.midi_on) {
        fader_slots_ = slots;
        return;
    }
    if (facts.layer_mode) {
        const auto stack = audio_channel_order(model_->layers);
        for (std::size_t i = 0; i < fader_count && i < stack.size(); ++i) slots[i] = channel_shot(stack[i]);
    } else {
        slots = rundown_fader_slots(*model_, audio_channels(*model_, facts.guests));
    }
    // Unchanged slots keep their pickups and lights, so a steady frame does no further work.
    if (slots == fader_slots_) return;
    for (std::size_t i = 0; i < fader_count; ++i) {
        if (!slots[i]) continue;
        // The comparison is by shot, not row, so a fader keeps its pickup when its shot merely
        // moves to another row.
        if (fader_slots_[i] && fader_slots_[i]->shot == slots[i]->shot) continue;
        const Shot* shot = model_->shot_by_id(slots[i]->shot);
        // A new shot in the slot starts a fresh pickup at its volume, and fader_moved then ignores
        // the fader until it takes over.
        fader_pickup_[i] = {false, midi_value(shot ? shot->volume : 0.0f)};
    }
    // Stored only after the loop, which still needs the old slots to compare with.
    fader_slots_ = slots;
    resolve_audio_channels();
}

void AudioDesk::note_channel_level(const ShotId& shot, float volume) {
    // A shot may sit in more than one slot, so the search doesn't stop at the first.
    for (std::size_t i = 0; i < fader_count; ++i)
        if (fader_slots_[i] && fader_slots_[i]->shot == shot) fader_pickup_[i] = {false, midi_value(volume)};
}

// The faders' slots follow the stack again and each takes its shot's volume; the controller's
// master faders are not in this build.
void AudioDesk::follow_channel_levels(bool layer_mode, bool midi_on) {
    refresh_audio_channels({.layer_mode = layer_mode, .midi_on = midi_on});
    // The refresh returns early when the slots are the same, so the pickups are set here for every
    // slot that still has its shot, and the lights are worked out again below.
    for (const auto& slot : fader_slots_) {
        if (!slot || slot->row >= model_->layers.size()) continue;
        if (const auto* shot = model_->shot_by_id(slot->shot)) note_channel_level(slot->shot, shot->volume);
    }
    resolve_audio_channels();
}

void AudioDesk::resolve_audio_channels() {
    // Calling an empty std::function would throw.
    if (!lights_) return;
    lights_(fader_lights(*model_, fader_slots_, solo_monitor_));
}

void AudioDesk::fader_moved(std::size_t fader, std::uint8_t previous, std::uint8_t value) {
    if (fader >= fader_count || !fader_slots_[fader]) return;
    if (!fader_takes_over(fader_pickup_[fader], previous, value)) return;
    // The slot's row can be out of date by now, so the shot's place is found by id.
    const auto place = model_->find_shot(fader_slots_[fader]->shot);
    if (!place) return;
    set_shot_volume(place->first, place->second, fader_volume(value));
}

// ---- the frame ----------------------------------------------------------------------------

void AudioDesk::frame(const AudioFrameFacts& facts) {
    // The strips' meters read what the event pump last heard of each input.
    input_levels_ = InputLevels(levels_.input_levels.begin(), levels_.input_levels.end());
    input_channel_offsets_ = ChannelOffsets(levels_.input_balance.begin(), levels_.input_balance.end());
    // Numbering comes before the slots are refreshed, because channel_shot reads the last audio
    // shots it is given here.
    number_audio_channels(*model_, last_audio_shot_, &channels_numbered_at_);
    refresh_audio_channels(facts);
    send_preview_mix();
    poll_input_mutes();
    sync_global_filters();
}

}  // namespace app
