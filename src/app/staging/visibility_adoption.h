#pragma once
// What OBS shows after someone switched a shot's item on or off in OBS itself: the staging
// follows, so TAKE and the monitors agree with the scenes.
#include "app/show/show_model.h"
#include "show_records/live/layers.h"
#include "obs/ui_event.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// Adopts the read-back items into Preview and Program; answers the status line, when anything
// changed. OBS already shows it, so nothing is pushed back.
std::optional<std::string> adopt_visibility(ShowModel& model, SceneSide program_side,
                                            const std::vector<obs::ui_event::ItemVisibility>& items);

// Both scenes read back whole become Preview and Program: each row holds the shot whose item is
// shown in that scene, or nothing. A shot whose item isn't known yet is found by its input's
// name and keeps the item it was found by. What changed, one note per row and side ("X is up on
// Program", "Y was cleared from Preview"); nothing is pushed back.
std::vector<std::string> adopt_scenes(ShowModel& model, SceneSide program_side,
                                      const std::vector<obs::ui_event::ItemVisibility>& items);

// The cue of the rundown in view that a staging shows whole: every shot it picks is in its row
// (the cue with the most shots when several are); none when no cue is.
std::optional<ShotId> cue_shown_by(const ShowModel& model, const Staging& staging);

}  // namespace app
