#pragma once
// What the Preflight's Video tab reads of OBS's video, without drawing: the line over the tab,
// "{}×{} base ({}) · {}×{} output ({}) · {} fps".
#include "app/obs_connection/obs_facts.h"

#include <cstdint>
#include <string>

namespace app {

// "{}:{}" of the sides each divided by their greatest common divisor (a divisor of 0 counts as 1).
std::string aspect_ratio_text(std::uint32_t width, std::uint32_t height);
// The frame rate with two decimals; a denominator of 0 counts as 1 and never divides.
std::string frame_rate_text(std::uint32_t numerator, std::uint32_t denominator);
std::string video_tab_line(const VideoSettings& video);
// A canvas taller than wide: layouts are off until it is 16:9 again.
inline bool portrait_canvas(const VideoSettings& video) { return video.base_height > video.base_width; }

}  // namespace app
