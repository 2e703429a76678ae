/*
 * Turns pointer positions over the stage preview into edits of the stage settings. stage_hit finds
 * the part under the pointer in screen units, and drag_stage_part applies a drag of that part, in
 * frame fractions, to the wide or the tall position.
 */
#include "guests/stage_pointer.h"

#include "guests/stage.h"

#include <cmath>

namespace guests {

namespace {

constexpr float corner_reach = 12.0f;

bool near_point(ScreenPoint p, float x, float y) { return std::hypot(p.x - x, p.y - y) < corner_reach; }

}  // namespace

StagePart stage_hit(ScreenPoint p, ScreenArea preview, const show::NormRect& box, const show::NormRect& band,
                    bool band_shown) {
    const float left = preview.x + box.x * preview.w;
    const float top = preview.y + box.y * preview.h;
    const float bw = box.w * preview.w;
    const float bh = box.h * preview.h;
    // Corners are tested first because their reach extends both into the box and outside it.
    if (near_point(p, left, top)) return StagePart::TopLeft;
    if (near_point(p, left + bw, top)) return StagePart::TopRight;
    if (near_point(p, left, top + bh)) return StagePart::BottomLeft;
    if (near_point(p, left + bw, top + bh)) return StagePart::BottomRight;
    const bool outside = p.x < left || p.y < top || p.x > left + bw || p.y > top + bh;
    // The band is tried just outside the box, so the box wins where they overlap.
    if (band_shown && outside) {
        const float nx = preview.x + band.x * preview.w;
        const float ny = preview.y + band.y * preview.h;
        const bool on_band =
            p.x >= nx && p.x <= nx + band.w * preview.w && p.y >= ny && p.y <= ny + band.h * preview.h;
        return on_band ? StagePart::Band : StagePart::Nothing;
    }
    return outside ? StagePart::Nothing : StagePart::Box;
}

void drag_stage_part(settings::LiveStage& stage, const StageDrag& drag, float dx, float dy, bool portrait,
                     float frame_w, float frame_h) {
    if (!drag.part || *drag.part == StagePart::Nothing) return;
    if (*drag.part == StagePart::Band) {
        // Starts from the rectangle at the drag's start, so dx and dy are the whole movement since
        // then, not the last step.
        auto moved = drag.start;
        moved.x += dx;
        moved.y += dy;
        moved = clamp_rect(moved);
        (portrait ? stage.name_at_tall : stage.name_at) = std::array<float, 2>{moved.x, moved.y};
        return;
    }
    const bool moving = *drag.part == StagePart::Box;
    // The part's value doubles as drag_box's corner number, so the four corner parts must keep the
    // values 0 to 3 in its order.
    const int corner = moving ? 0 : static_cast<int>(*drag.part);
    const auto box = drag_box(drag.start, moving, corner, dx, dy, frame_w, frame_h);
    (portrait ? stage.pip_tall : stage.pip) = std::array<float, 4>{box.x, box.y, box.w, box.h};
}

}  // namespace guests
