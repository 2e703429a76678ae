// The MIDI controller's strip controls on the fader slots: a fader drives its slot's volume
// once picked up, a monitor button toggles the solo of a staged slot, a mute button its mute.
#include "app/audio/audio_desk.h"

namespace app {

void AudioDesk::midi_fader(std::size_t slot, std::uint8_t value) {
    if (slot >= fader_count) return;
    // The first message of a fader tells where it is: it catches only a target right there.
    const std::uint8_t previous = fader_positions[slot].value_or(value);
    fader_positions[slot] = value;
    fader_moved(slot, previous, value);
}

void AudioDesk::midi_solo(std::size_t slot) {
    if (slot >= fader_count || !fader_slots[slot] || !fader_slots[slot]->staged) return;
    const auto place = model_->find_shot(fader_slots[slot]->shot);
    if (place) set_shot_audio_monitor(place->first, place->second, fader_slots[slot]->side);
}

void AudioDesk::midi_mute(std::size_t slot) {
    if (slot >= fader_count || !fader_slots[slot]) return;
    const auto place = model_->find_shot(fader_slots[slot]->shot);
    if (place) toggle_shot_mute(place->first, place->second);
}

}  // namespace app
