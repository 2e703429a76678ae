// The MIDI controller's strip controls on the fader slots: a fader drives its slot's volume
// once picked up, a monitor button toggles the solo of a staged slot, a mute button its mute,
// a select button selects the slot's shot.
#include "app/audio/audio_desk.h"

namespace app {

void AudioDesk::midi_fader(std::size_t slot, std::uint8_t value) {
    if (slot >= fader_count) return;
    // The first message of a fader tells where it is: it catches only a target right there.
    const std::uint8_t previous = fader_positions_[slot].value_or(value);
    fader_positions_[slot] = value;
    fader_moved(slot, previous, value);
}

void AudioDesk::midi_solo(std::size_t slot) {
    if (slot >= fader_count || !fader_slots_[slot] || !fader_slots_[slot]->staged) return;
    const auto place = model_->find_shot(fader_slots_[slot]->shot);
    if (place) set_shot_audio_monitor(place->first, place->second, fader_slots_[slot]->side);
}

void AudioDesk::midi_mute(std::size_t slot) {
    if (slot >= fader_count || !fader_slots_[slot]) return;
    const auto place = model_->find_shot(fader_slots_[slot]->shot);
    if (place) toggle_shot_mute(place->first, place->second);
}

void AudioDesk::midi_select(std::size_t slot) {
    if (slot >= fader_count || !fader_slots_[slot]) return;
    if (const auto place = model_->find_shot(fader_slots_[slot]->shot))
        model_->select_shot(place->first, place->second);
}

void AudioDesk::meet_faders_again() {
    fader_positions_ = {};
    for (std::size_t i = 0; i < fader_count; ++i)
        if (fader_slots_[i])
            if (const Shot* shot = model_->shot_by_id(fader_slots_[i]->shot))
                fader_pickup_[i] = {false, midi_value(shot->volume)};
}

}  // namespace app
