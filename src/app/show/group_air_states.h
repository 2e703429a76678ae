#pragma once
// Which layout groups are on Program, in Preview, pinned or edited for air, and the pick Preview
// shows on each row: worked out once per frame for the panels that mark groups and cues.
#include "app/show/show_model.h"
#include "app/show/staging_state.h"

#include <optional>
#include <vector>

namespace app {

struct GroupAirState {
    ShotId group;
    bool on_program = false;
    bool in_preview = false;
    bool pinned = false;
    bool edited = false;  // changed for air since it was built
};

struct LayoutGroupAirStates {
    std::vector<GroupAirState> groups;  // in the show's group order
    // One entry per row: the group in Preview that stands on the row, else the row's Preview shot.
    std::vector<std::optional<ShotId>> preview_picks;
    const GroupAirState* of(const ShotId& group) const;
};

LayoutGroupAirStates layout_group_air_states(const ShowModel& model, const GroupStagingState& state);

}  // namespace app
