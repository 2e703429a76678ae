#pragma once
// The loudness level set for a shot's sound: the gain that brings it to the show's standard.
#include "json/json.h"

#include <expected>
#include <string>
#include <string_view>

namespace show {

inline constexpr float standard_lufs = -16.0f;
inline constexpr float largest_level_gain_db = 24.0f;

struct Level {
    float trim_db = 0;     // gain applied to the shot's sound
    float heard_lufs = 0;  // loudness measured
    std::string measured_for;  // the device or file whose sound was measured
    bool operator==(const Level&) const = default;
};

// A source too far from the standard to level: only the gain it would need.
struct TooFarToLevel {
    float gain_db = 0;
};

// The level for a measurement: gain -16 minus the loudness heard, refused beyond 24 dB either way.
std::expected<Level, TooFarToLevel> level_fix_for(std::string_view measured_for, float heard_lufs);

}  // namespace show

template <>
struct json::Record<show::Level> {
    static constexpr std::string_view name = "Level";
    static auto fields() {
        using L = show::Level;
        return json::fields(json::field("trim_db", &L::trim_db), json::field("heard_lufs", &L::heard_lufs),
                            json::field("measured_for", &L::measured_for));
    }
};
