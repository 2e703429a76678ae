#pragma once
// The pixel size of an output picture: no bigger than the pictures it shows need, within the
// canvas, at the canvas's aspect, even on both sides.
#include <cstdint>
#include <utility>
#include <vector>

namespace obs {

struct OutputPart {
    float source_width = 0;
    float source_height = 0;
    float width_share = 1;   // of the output's width the part covers
    float height_share = 1;  // of the output's height
};

// With `tall` the output stands upright whichever order width and height come in.
std::pair<std::uint32_t, std::uint32_t> pick_output_resolution(const std::vector<OutputPart>& parts, bool tall,
                                                                float width, float height);

}  // namespace obs
