#pragma once
// The arithmetic that turns placements into boxes and rectangles, shared by everything that
// draws a shot, sends its place to OBS or lays a name band under a person: a placed box's edges,
// a box given by its centre, a rectangle resized around its centre, the crop with which a
// picture fills its box, and the strip of a person's picture that a name band takes.
#include "show_records/geometry.h"
#include "show_records/source_kinds.h"

#include <array>
#include <cstdint>
#include <optional>

namespace show {

// The left and top edges of a placed box: the anchor point on the edge its anchor names, or the
// centre on an axis with no anchor edge.
float box_left(const PlacedBox& box);
float box_top(const PlacedBox& box);

// The placement's box given by its centre (no anchor edge). A Custom placement with finite x and
// y keeps its own x and y, unclamped: the box may reach past the frame.
PlacedBox centred_box(const Placement& placement, float w, float h);

// The rectangle with its width changed by `step` (held to 0.05..1), its shape kept (its height
// at most 1) and its centre kept unless that would leave the frame.
NormRect resize_around_centre(const NormRect& rect, float step);

// The crop in source pixels with which a picture of `source_w` × `source_h` fills its box on a
// canvas of `canvas_w` × `canvas_h`: the shot's own crop, widened on the long axis when the box
// crops to fill and the kind lets it.
struct CropInputs {
    SourceType kind{};
    bool fill_mode_none = true;  // the shot's fill mode is None (Crop to Fill)
    Crop crop{};
    Placement placement{};
};
Crop effective_crop(const CropInputs& shot, float canvas_w, float canvas_h, std::uint32_t source_w,
                    std::uint32_t source_h);

// The band area within a person's picture when a band carries none of its own (x, y, w, h).
inline constexpr std::array<float, 4> default_band_area{0.0f, 0.78f, 1.0f, 0.22f};

// Where a name band sits under a person's visible rectangle: the band area (fractions of that
// rectangle), its size held to 0.42 × 0.09 of the canvas (a size that is not a number takes the
// limit), centred across the area and standing on its bottom edge.
NormRect band_under(const NormRect& visible, const std::optional<std::array<float, 4>>& band_area);

// Whether two placements differ by more than 0.0008 in any of x, y, w, h of their normalised
// rectangles in a 1920 × 1080 frame.
bool placement_moved(const Placement& from, const Placement& to);

// A rectangle in frame units held to the frame as a Custom placement stores it: x and y to 0..1,
// w and h to 0.01..1 of the frame.
NormRect frame_fraction(float x, float y, float w, float h, float frame_w, float frame_h);

}  // namespace show
