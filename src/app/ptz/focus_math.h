#pragma once
// The arithmetic of a PTZ camera's focus: the values a focus check tries, the peak of measured
// samples and the sharpness of a still (a focus map looked up at a point is in show/).
#include "app/show/focus_map_lookup.h"
#include "obs/ui_event.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace app {

// n values from a to b inclusive (b not below a), in whole steps; n of 0 gives none.
std::vector<std::uint16_t> evenly_spaced_u16(std::uint16_t a, std::uint16_t b, std::size_t n);

// The largest step between consecutive focus positions, from `start` up: a position below the
// one before it is a step of 0. The sweep passes its first step as `start` and the positions
// from the second on.
std::uint16_t largest_sweep_step(std::span<const std::uint16_t> positions, std::uint16_t start);

// The sharpest of (focus, sharpness) samples refined by a parabola through its neighbours;
// none with fewer than three samples or a peak at either end.
std::optional<std::uint16_t> best_focus(std::vector<std::pair<std::uint16_t, float>> samples);

// The seven values a focus check tries around a saved focus: the saved focus is first held
// within the camera's range (a range given upside down is turned round), then ±9 within it.
std::vector<std::uint16_t> focus_window(std::uint16_t saved, std::uint16_t range_min, std::uint16_t range_max);

// The variance of the Laplacian of the picture's luma inside the box (x, y, width, height in
// 0..1), or inside its inscribed ellipse; 0 when too little of the picture is inside.
float still_sharpness(const obs::StillPicture& still, const std::array<float, 4>& box, bool oval);

}  // namespace app
