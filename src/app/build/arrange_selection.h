#pragma once
// The Look tab's arrangement buttons carried out on the boxes outlined together: the shown shot
// is the reference and the others are lined up, sized or spaced against it, then pushed to OBS.
#include "app/build/box_arrangement.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

// One button's request: kinds 0 to 9 are the box arrangements; 10 shares the mask, 11 the crop,
// 12 gives each a name band, 13 selects their name bands instead; 14 ends the multi-selection.
struct ArrangeAction {
    std::uint32_t kind = 0;
    float value = 0.0f;  // the size step, for kind 0
    bool operator==(const ArrangeAction&) const = default;
};
inline constexpr std::uint32_t end_multi_selection = 14;

// Carries the request out on the selected shot and the still-existing shots of the
// multi-selection, in that order; fewer than two does nothing. Answers how many shots changed.
std::size_t arrange_selection(ShowModel& model, std::vector<ShotId>& multi_selection, ArrangeAction action);

// The selected shot's place first, then the places of the multi-selection's shots that still
// exist (each once).
std::vector<std::pair<std::size_t, std::size_t>> selection_members(const ShowModel& model,
                                                                   const std::vector<ShotId>& multi_selection);
// The places of the other name bands of the multi-selection: every band in it but `edited`.
std::vector<std::pair<std::size_t, std::size_t>> selected_band_peers(const ShowModel& model,
                                                                     const std::vector<ShotId>& multi_selection,
                                                                     const ShotId& edited);

}  // namespace app
