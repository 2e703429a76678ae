#pragma once
// Building layout groups in Build: the boxes of a group (back to front, labelled, with their
// name-band rows and the operator's own part order), which group Build works on when none is
// pinned, making a group from the current picture, saving what Preview holds into the pinned
// group, and giving the pinned group its own copy of a shot.
#include "app/show/show_model.h"
#include "app/show/group_staging.h"
#include "app/show/staging_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct BoxLabel {
    std::optional<std::size_t> band_row;  // the name-band row of the box's person
    std::string label;
    std::size_t row = 0;      // the row whose shot fills the box
    bool not_person = false;  // false for HOST and GUEST boxes only
    bool operator==(const BoxLabel&) const = default;
};

// The shots on the "Show Custom" rows of number `n` that count for `shots_of`, back to front.
std::vector<std::pair<std::size_t, std::size_t>> row_custom_part_shots(const ShowModel& model, std::uint32_t n,
                                                                       std::optional<ShotId> shots_of);
// The boxes of a group (or of the whole layout), back to front.
std::vector<BoxLabel> box_labels(const ShowModel& model, std::optional<ShotId> group, std::optional<ShotId> shots_of);
// The boxes of what the Build selection covers; `focused` is the focused group.
std::vector<BoxLabel> selection_box_labels(const ShowModel& model, std::optional<ShotId> focused);

// The group Build works on when none is pinned: of the groups on Program, previously pinned or
// shown by a group row, the first (by row and position) built in Preview only, else the first
// on Program.
std::optional<ShotId> focused_layout_group(const ShowModel& model, const GroupStagingState& state);
// Whether Build has one shot of a plain row selected: the layout groups are not what it shows then.
bool plain_shot_selected(const ShowModel& model);
// The source sizes the monitors need, asked while they draw: the pinned group's parts, else the
// focused group's (unless a plain shot is selected), and what Preview and Program hold.
void ask_shown_source_sizes(ShowModel& model, const GroupStagingState& state);

// Makes a group from the current Build picture, appends and stages it; its id.
ShotId create_layout_group(ShowModel& model, const GroupStagingState& state, const std::string& preset,
                           std::size_t layer);
// Whether saving would change the group: a part of the Build selection whose shot or name band in
// Preview is not the group's.
bool preview_changes_group(const ShowModel& model, const GroupStagingState& state, const LayoutGroup& group);
// Saves what Preview holds into the pinned group (see the status texts in the .cpp).
void save_layout_group(ShowModel& model, const GroupStagingState& state, bool automatic);
// The pinned group gets its own copy of a shot it uses.
void give_part_own_copy(ShowModel& model, std::size_t row, std::size_t index);

}  // namespace app
