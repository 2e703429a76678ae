#pragma once
// Whether a covered camera's picture has come to rest: two small grey stills compared over a
// grid of 8 × 5 areas, the figure being the 75th percentile of the areas' mean differences.
#include "obs/ui_event.h"

#include <chrono>
#include <optional>

namespace app {

// Above this the camera was seen moving; below `settled_below` it counts as still.
inline constexpr double moved_above = 6.0;
inline constexpr double settled_below = 4.0;

// The change figure between two stills of one size (0 when there is nothing to compare).
double settle_figure(const obs::GreyPicture& last, const obs::GreyPicture& now);

// One item's picture state as the stills arrive.
struct SettleState {
    std::optional<obs::GreyPicture> last_still;
    std::optional<std::chrono::steady_clock::time_point> still_since;
    bool moved = false;
};
// Takes a still that arrived at `now`: compared with the last of the same size, then kept.
void take_settle_still(SettleState& state, obs::GreyPicture still, std::chrono::steady_clock::time_point now);

}  // namespace app
