/*
 * Works out new rectangles for a list of boxes, in fractions of the frame, and turns them into
 * placements. The boxes are changed in a copy of the list and never reordered, so callers can
 * match results to shots by index. Spreading sorts a separate list of indices for that reason.
 */
#include "app/build/box_arrangement.h"

#include "show_records/box_math.h"

#include <algorithm>
#include <compare>
#include <cmath>
#include <numeric>

namespace app {

namespace {

// Spreads the boxes along one axis: `pos` and `size` pick x/w or y/h.
void distribute(std::vector<show::NormRect>& boxes, float show::NormRect::*pos, float show::NormRect::*size) {
    // With fewer than three there is no box between the outer two to move.
    if (boxes.size() < 3) return;
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Total order of floats, equal positions keeping their selection order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Plain `<` gives no valid order once a NaN is among the positions, which the sort
        // requires; strong_order ranks every float.
        return std::strong_order(boxes[a].*pos, boxes[b].*pos) < 0;
    });
    const auto& first = boxes[order.front()];
    const auto& last = boxes[order.back()];
    float sizes = 0;
    for (const auto& box : boxes) sizes += box.*size;
    // Boxes 0.2 wide at 0, 0.3 and 0.8 span 1.0 and fill 0.6, so the gap is 0.2 and the middle one
    // moves to 0.4. When the sizes add up to more than the span the gap is negative and the boxes
    // overlap evenly.
    const float gap = (last.*pos + last.*size - first.*pos - sizes) / static_cast<float>(boxes.size() - 1);
    // Goes from left to right or top to bottom, as each box builds on the one just placed. The
    // last box is included and lands where it was, apart from rounding.
    for (std::size_t i = 1; i < order.size(); ++i) {
        const auto& previous = boxes[order[i - 1]];
        boxes[order[i]].*pos = previous.*pos + previous.*size + gap;
    }
    for (auto& box : boxes) {
        // Both axes are held in the frame, not just the one spread. The inner max covers a box
        // larger than the frame: at a width of 1.2 the upper bound would be -0.2, below the lower
        // one, which std::clamp does not allow.
        box.x = std::clamp(box.x, 0.0f, std::max(1.0f - box.w, 0.0f));
        box.y = std::clamp(box.y, 0.0f, std::max(1.0f - box.h, 0.0f));
    }
}

}  // namespace

std::vector<show::NormRect> arrange_boxes(std::vector<show::NormRect> boxes, BoxArrangement how, float step) {
    if (boxes.empty()) return boxes;
    // A copy, because the loops below write to the first box as well.
    const show::NormRect ref = boxes.front();
    switch (how) {
        case BoxArrangement::ResizeBy:
            for (auto& box : boxes) box = show::resize_around_centre(box, step);
            break;
        case BoxArrangement::SameSize:
            // Keeps each centre: a box at 0.1 and 0.4 wide has its centre at 0.3, so with a
            // reference 0.2 wide it starts at 0.2.
            for (auto& box : boxes) box = {box.x + box.w / 2 - ref.w / 2, box.y + box.h / 2 - ref.h / 2, ref.w, ref.h};
            break;
        case BoxArrangement::AlignLeft:
            for (auto& box : boxes) box.x = ref.x;
            break;
        case BoxArrangement::AlignCentre:
            for (auto& box : boxes) box.x = ref.x + ref.w / 2 - box.w / 2;
            break;
        case BoxArrangement::AlignRight:
            // A reference at 0.5 and 0.3 wide ends at 0.8, so a box 0.2 wide starts at 0.6.
            for (auto& box : boxes) box.x = ref.x + ref.w - box.w;
            break;
        case BoxArrangement::AlignTop:
            for (auto& box : boxes) box.y = ref.y;
            break;
        case BoxArrangement::AlignMiddle:
            for (auto& box : boxes) box.y = ref.y + ref.h / 2 - box.h / 2;
            break;
        case BoxArrangement::AlignBottom:
            for (auto& box : boxes) box.y = ref.y + ref.h - box.h;
            break;
        case BoxArrangement::DistributeVertically: distribute(boxes, &show::NormRect::y, &show::NormRect::h); break;
        case BoxArrangement::DistributeHorizontally: distribute(boxes, &show::NormRect::x, &show::NormRect::w); break;
    }
    return boxes;
}

std::vector<std::optional<show::Placement>> arranged_placements(const std::vector<show::Placement>& current,
                                                                const std::vector<show::NormRect>& arranged) {
    std::vector<std::optional<show::Placement>> result;
    for (std::size_t i = 0; i < current.size() && i < arranged.size(); ++i) {
        const auto& r = arranged[i];
        const show::Placement wanted = show::Placement::Custom{r.x, r.y, r.w, r.h};
        // The comparison is exact, so even a rounding difference counts as a new placement.
        if (current[i] == wanted)
            result.emplace_back();
        else
            result.emplace_back(wanted);
    }
    return result;
}

}  // namespace app
