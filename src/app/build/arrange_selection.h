#pragma once
// The Look tab's arrangement buttons carried out on the boxes outlined together: the shown shot
// is the reference and the others are lined up, sized or spaced against it, then pushed to OBS.
#include "app/pictures/box_arrangement.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

// One button's request: kinds 0 to 9 are the box arrangements; 14 ends the multi-selection.
struct ArrangeAction {
    std::uint32_t kind = 0;
    float value = 0.0f;  // the size step, for kind 0
    bool operator==(const ArrangeAction&) const = default;
};
inline constexpr std::uint32_t end_multi_selection = 14;

// Carries the request out on the selected shot and the still-existing shots of the
// multi-selection, in that order; fewer than two does nothing. Answers how many shots changed.
std::size_t arrange_selection(ShowModel& model, std::vector<ShotId>& multi_selection, ArrangeAction action);

}  // namespace app
