#pragma once
// What the App hands the separate (ISO) recording commands: small values, no OBS types.
#include <cstdint>
#include <optional>
#include <string>

namespace obs {

// One separate recording as the plugin's "arm_iso" takes it.
struct IsoEntry {
    std::string id;
    std::string source;
    std::string name;
    std::uint8_t track = 2;
    std::optional<std::uint32_t> max_height;
    bool smaller = false;
    bool operator==(const IsoEntry&) const = default;
};

// An input's audio tracks: bit 0 is track 1, bit 5 track 6.
struct TrackAssignment {
    std::string input;
    std::uint8_t mask = 1;
    bool operator==(const TrackAssignment&) const = default;
};

}  // namespace obs
