#pragma once
// The "Result preview": how OBS will crop, fit and back a picture in its box, painted from the
// picture's texture without asking OBS.
#include "show_records/geometry.h"

#include <imgui.h>

#include <cstdint>
#include <vector>

namespace app {

struct ResultPreviewInput {
    ImTextureID texture = nullptr;  // nothing yet: a dark grey stands where the picture goes
    std::uint32_t source_w = 0, source_h = 0;  // the picture's size in pixels
    show::Crop crop;                           // in source pixels
    show::FillMode fill;
};

// One painted layer of the preview, in points from the box's top-left corner: a plain fill, or
// the texture over `uv0`..`uv1` tinted with `colour`.
struct PreviewLayer {
    ImVec2 min, max;
    bool textured = false;
    ImVec2 uv0{0, 0}, uv1{1, 1};
    ImU32 colour = IM_COL32(0, 0, 0, 255);
};

// The layers, bottom first, for a box `box_w` × `box_h`: black; then the picture cropped and
// widened to fill the box (Crop to Fill), or letterboxed over the fill colour, or letterboxed
// over a grey copy of the whole picture that fills the box.
std::vector<PreviewLayer> result_preview_layers(const ResultPreviewInput& input, float box_w, float box_h);

// The label and the preview at most 320 wide and 220 tall in the canvas's shape.
void result_preview(const ResultPreviewInput& input, float canvas_w, float canvas_h);

}  // namespace app
