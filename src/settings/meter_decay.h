#pragma once
// How fast the bars of the audio meters fall back once the signal drops.
#include "json/json.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace settings {

enum class MeterDecay : std::uint8_t { Fast, Medium, Slow };

// The fastest fall of a meter bar, in dB per second: 20, 11.76 or 6.
float decay_rate_db_per_s(MeterDecay decay);
// "Fast", "Medium", "Slow": the JSON name and the name shown.
std::string_view name(MeterDecay decay);

}  // namespace settings

template <>
struct json::Enum<settings::MeterDecay> {
    static constexpr std::array<std::string_view, 3> names{"Fast", "Medium", "Slow"};
};
