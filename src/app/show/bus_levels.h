#pragma once
// A bus's level as its card shows it, and the estimates made from the levels of the shots on
// the bus when the bus itself is not measured.
#include "show_records/live/layers.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

namespace bus_level {
struct Measured {
    float db = -60.0f;
};
struct NoAudio {};
struct Estimate {};
}  // namespace bus_level
using BusLevel = std::variant<bus_level::Measured, bus_level::NoAudio, bus_level::Estimate>;

// An audible staged shot: (layer row, shot index, bus: 0 Program, 1 Preview).
struct StagedSound {
    std::size_t row = 0;
    std::size_t shot = 0;
    std::uint8_t bus = 0;
};

class ShowModel;
// Preview's audible staged shots (bus 1), then Program's (bus 0); muted and silent ones included.
std::vector<StagedSound> audible_staged_sounds(const ShowModel& model);

using InputLevels = std::map<std::string, float, std::less<>>;
using ChannelOffsets = std::map<std::string, std::pair<float, float>, std::less<>>;

// The bus level from its unmuted shots' input levels summed as power; none without any.
std::optional<float> sum_shot_levels(std::span<const Layer> layers, const std::vector<StagedSound>& staged,
                                     const InputLevels& levels, std::uint8_t bus);
// Left and right offsets of the bus in dB (the louder side 0); none without per-channel levels.
std::optional<std::pair<float, float>> bus_channel_offsets(std::span<const Layer> layers,
                                                           const std::vector<StagedSound>& staged,
                                                           const InputLevels& levels, const ChannelOffsets& channels,
                                                           std::uint8_t bus);

}  // namespace app
