#pragma once
// What the selected shot shares with the boxes outlined with it: its mask (kind 10), its crop as
// a share of each one's own picture (11); name bands for those without one (12), and their name
// bands selected instead of them (13).
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace app {

// `members`: the selected shot's place first, then the others' (two or more). Answers how many
// shots changed; refusals go to the status line.
std::size_t share_among_selection(ShowModel& model, std::vector<ShotId>& multi_selection,
                                  const std::vector<std::pair<std::size_t, std::size_t>>& members, std::uint32_t kind);

}  // namespace app
