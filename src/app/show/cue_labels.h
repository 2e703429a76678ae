#pragma once
// A cue in words: the list of what it picks (with whether each is on air) and its one-line
// summary.
#include "app/show/rundown.h"
#include "app/show/show_model.h"
#include "app/show/staging_state.h"

#include <string>
#include <vector>

namespace app {

struct CuePickLabel {
    std::string label;
    bool on_program = false;
    bool operator==(const CuePickLabel&) const = default;
};

// The cue's shots and groups that still exist, in row order, one entry per label; the picks on
// badge rows are counted as "1 badge" or "{} badges" at the end.
std::vector<CuePickLabel> cue_pick_list(const ShowModel& model, const GroupStagingState& groups, const Cue& cue);
// The labels joined with " · "; "black" when the cue shows nothing.
std::string cue_summary(const ShowModel& model, const GroupStagingState& groups, const Cue& cue);

}  // namespace app
