#pragma once
// The pointer on a live stage preview: which part of the stage lies under it (a corner of the
// corner box, the box, the lower-third band, or nothing) and what a drag of that part does to
// the stage. The preview is a rectangle of the screen; the stage's rectangles are frame fractions.
#include "settings/stage_looks.h"
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>

namespace guests {

// As numbered by the hit test (5 is not used).
enum class StagePart : std::uint8_t {
    TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Box = 4, Band = 6, Nothing = 7
};

struct ScreenPoint {
    float x = 0;
    float y = 0;
};
struct ScreenArea {
    float x = 0;  // top-left corner
    float y = 0;
    float w = 0;
    float h = 0;
};

// A corner within 12 points (the first of top-left, top-right, bottom-left, bottom-right);
// outside the box the band when it is shown and the point lies on it (edges count); inside the
// box the box; else nothing.
StagePart stage_hit(ScreenPoint p, ScreenArea preview, const show::NormRect& box, const show::NormRect& band,
                    bool band_shown);

// A drag in progress on one preview: the part and its rectangle when the drag began.
struct StageDrag {
    std::optional<StagePart> part;
    show::NormRect start;
    bool operator==(const StageDrag&) const = default;
};

// Moves or resizes the box (`pip`, or `pip_tall` on the 9:16 preview) or moves the band
// (`name_at` / `name_at_tall`) by (dx, dy) preview fractions from where the drag began.
// `frame_w` × `frame_h` is the canvas, or 1080 × 1920 for the 9:16 preview.
void drag_stage_part(settings::LiveStage& stage, const StageDrag& drag, float dx, float dy, bool portrait,
                     float frame_w, float frame_h);

}  // namespace guests
