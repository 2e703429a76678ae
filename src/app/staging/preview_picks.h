#pragma once
// The picks that describe what Preview shows (groups first, then single shots), used to save a
// cue from Preview and to measure Build's changes to a cue; and the songs that earlier cues of
// a rundown keep playing into a cue.
#include "app/show/rundown.h"
#include "app/show/show_model.h"
#include "app/show/staging_state.h"

#include <optional>
#include <utility>
#include <vector>

namespace app {

// (song shot, cue that started it) for every song an earlier cue keeps running up to or past
// cue `index` (and that the cue does not pick itself).
std::vector<std::pair<ShotId, ShotId>> carried_over_shots(const std::vector<Cue>& cues, std::size_t index);

// `cue_in_view`: the cue open in Build, else the cue in Preview; `cues`: the active rundown's.
std::vector<CuePick> preview_picks(const ShowModel& model, const GroupStagingState& groups, const TakeState& take,
                                   const std::optional<ShotId>& cue_in_view, const std::vector<Cue>& cues);

}  // namespace app
