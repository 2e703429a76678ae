#pragma once
// The short mark the Library and Feeds lists put on a shot: the first cue that shows it, else
// the tag of the row it is counted under.
#include "show_records/live/shot_id.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The numbers (1-based positions) of the active rundown's cues that show the shot, by a shot pick
// or by a pick of a layout group one of whose parts shows it; Live guests cues are passed over
// but counted.
std::vector<std::uint64_t> rundown_cues_showing(const ShowModel& model, const ShotId& shot);
// The row under which a shot is counted: a badge row under the first badge row, a numbered
// "Show Custom" row under the plain row of that number, a structure row under the row of the
// first layout group that holds the shot.
std::size_t row_display_index(const ShowModel& model, std::size_t row, const ShotId& shot);
// "Cue 3", else the row tag ("Live", "G1", "A2", "B1"), else none.
std::optional<std::string> shot_cue_badge(const ShowModel& model, std::size_t row, const ShotId& shot);

}  // namespace app
