#pragma once
// A shot's focus map looked up at a point of the picture: the PTZ panel's and the monitors'
// focus clicks both read it.
#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// A focus map: 8 columns × 5 rows of the picture, row by row from the top left.
inline constexpr std::uint16_t no_focus_sample = 0xFFFF;

// The focus for the point (x, y in 0..1 of the picture): the nearest sample's value when the
// point sits on a cell centre, else the inverse-square-distance mean of the four nearest.
std::optional<std::uint16_t> ptz_focus_at(const std::vector<std::uint16_t>& map, float x, float y);

}  // namespace app
