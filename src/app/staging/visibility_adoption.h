#pragma once
// What OBS shows after someone switched a shot's item on or off in OBS itself: the staging
// follows, so TAKE and the monitors agree with the scenes.
#include "app/show/show_model.h"
#include "obs/ui_event.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// Adopts the read-back items into Preview and Program; answers the status line, when anything
// changed. OBS already shows it, so nothing is pushed back.
std::optional<std::string> adopt_visibility(ShowModel& model, SceneSide program_side,
                                            const std::vector<obs::ui_event::ItemVisibility>& items);

}  // namespace app
