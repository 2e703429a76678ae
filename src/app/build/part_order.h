#pragma once
// Swapping a layout part with its neighbour in a group's back-to-front order.
#include "show_records/layout_shot.h"

#include <optional>
#include <vector>

namespace app::layout_shot {

// The order with the part and its next (toward the front) or previous neighbour exchanged; none
// when the part is missing or has no such neighbour.
std::optional<std::vector<show::LayoutPart>> swap_in_order(const std::vector<show::LayoutPart>& order,
                                                           const show::LayoutPart& part, bool toward_front);

}  // namespace app::layout_shot
