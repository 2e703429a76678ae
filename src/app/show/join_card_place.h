#pragma once
// Where a join card stands on the canvas: a corner box sized from the canvas and the card's shape,
// the same whether the card was attached to a shot or put on screen from the invite window.
#include "app/show/obs_port.h"
#include "show_records/geometry.h"

#include <cstdint>
#include <utility>

namespace app {

show::Placement join_card_placement(Canvas canvas, std::pair<std::uint32_t, std::uint32_t> picture);

}  // namespace app
