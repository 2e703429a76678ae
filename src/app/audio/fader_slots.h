#pragma once
// The MIDI faders' side of the channels: volume and MIDI value both ways, soft take-over (a
// fader must meet the slot's value before it moves it) and the controller's 24 light states.
#include "app/show/audio_channels.h"
#include "app/show/sound_list.h"
#include "app/desk_hooks/midi_link.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace app {

inline constexpr std::size_t fader_count = 8;

using FaderSlots = std::array<std::optional<ChannelSlot>, fader_count>;
using LightStates = std::vector<std::pair<std::uint8_t, bool>>;

// −60…0 dB onto 0…127, halves away from zero.
std::uint8_t midi_value(float volume);
// A fader value as a volume: v/127·60 − 60 dB.
float fader_volume(std::uint8_t value);
// Whether a fader move from `previous` to `now` drives the slot: once caught always; before,
// only a move that crosses or meets the target (which catches it).
bool fader_takes_over(FaderPickup& pickup, std::uint8_t previous, std::uint8_t now);
// (32 + i solo, 40 + i muted, 48 + i filled) for each slot, in that order.
LightStates fader_lights(const ShowModel& model, const FaderSlots& slots,
                         const std::array<std::optional<ShotId>, 2>& solo);

// The faders outside layer mode: entry i's representative when it is a source.
FaderSlots rundown_fader_slots(const ShowModel& model, const std::vector<AudioChannel>& channels);

}  // namespace app
