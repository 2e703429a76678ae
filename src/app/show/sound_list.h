#pragma once
// The show's sound list: one entry per distinct sound source the active rundown's cues, the
// live guests, the audio rows and the two stagings use, in the order the show brings them in.
// Outside layer mode the mixer's strips and the MIDI faders follow it. Computed when needed.
#include "app/show/audio_channels.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

enum class ChannelKind : std::uint8_t { GuestPlace, CameraPlace, Source };
enum class ChannelState : std::uint8_t { Program, Preview, Idle };

struct AudioChannel {
    std::optional<std::pair<std::size_t, std::size_t>> shot;  // the representative (row, index)
    std::string name;
    std::vector<std::uint32_t> cues;  // 1-based cue numbers, first use first
    ChannelKind kind = ChannelKind::Source;
    ChannelState state = ChannelState::Idle;
    bool operator==(const AudioChannel&) const = default;
};

// What the list asks of the guest room; the defaults know no guests.
struct SoundListGuests {
    // The room guest a shot shows (its stream id).
    std::function<std::optional<std::string>(const Shot&)> guest_of;
    // A guest is in the room now.
    bool room_has_guests = false;
};

inline constexpr std::string_view live_guests_channel_name = "👥 Live guests";

std::vector<AudioChannel> audio_channels(const ShowModel& model, const SoundListGuests& guests);

// The channels ticked in "🔊 Audio…" that the list doesn't hold yet, at its end: a ticked sound
// gets its strip in Show too.
void add_ticked_channels(std::vector<AudioChannel>& list, const ShowModel& model, const std::vector<ShotId>& ticked);

}  // namespace app
