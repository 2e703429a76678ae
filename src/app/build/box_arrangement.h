#pragma once
// Arranging several selected boxes at once: one size step for all, the size of the first, lined
// up on an edge or centre line of the first, or spread with equal gaps. The first box is the
// reference; the result keeps the input's length and order.
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

enum class BoxArrangement : std::uint8_t {
    ResizeBy = 0,
    SameSize = 1,
    AlignLeft = 2,
    AlignCentre = 3,
    AlignRight = 4,
    AlignTop = 5,
    AlignMiddle = 6,
    AlignBottom = 7,
    DistributeVertically = 8,
    DistributeHorizontally = 9,
};

// `step` is read only by ResizeBy (a change of each box's width, in fractions of the frame).
std::vector<show::NormRect> arrange_boxes(std::vector<show::NormRect> boxes, BoxArrangement how, float step);

// The placements the arranged boxes give: Custom of each result, or none where the shot's
// placement is already Custom with exactly those four values.
std::vector<std::optional<show::Placement>> arranged_placements(const std::vector<show::Placement>& current,
                                                                const std::vector<show::NormRect>& arranged);

}  // namespace app
