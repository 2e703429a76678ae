#pragma once
// Layout groups in the stagings: which rows and shots a group asks for (its picks), whether its
// picture is complete in a staging, which group each scene is meant to show, the stacking order
// of a group's rows, and the hand-over of groups to Program at a TAKE. A stale group id names
// no group everywhere here.
#include "app/show/show_model.h"
#include "app/show/stacking.h"
#include "app/show/staging_state.h"

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace app {

// A row group: no preset, on a plain row whose custom part number is not 0.
bool is_row_group(const ShowModel& model, const LayoutGroup& group);
// The custom part number of a row group's row; 0 for a whole-layout group.
std::uint32_t group_custom_number(const ShowModel& model, const LayoutGroup& group);
// Whether Preview keeps the group as the one it shows for its custom part number (0 for a
// whole-layout group).
bool is_remembered_layout_group(const ShowModel& model, const GroupStagingState& state, const LayoutGroup& group);
// Whether the row plays the part (a name-band row plays none).
bool row_plays_part(const ShowModel& model, std::size_t row, const show::LayoutPart& part);
// The name-band row of the person a row carries (Host, Guests 1 to 4, screen share), inside the show.
std::optional<std::size_t> name_band_row(const ShowModel& model, std::size_t row);

std::vector<GroupPick> layout_group_picks(const ShowModel& model, const LayoutGroup& group);
// For a person row (Host, Guest, screen share): its name-band row and the band shot the group's
// picks hold there; none without such a pick.
std::optional<std::pair<std::size_t, ShotId>> group_staged_shot_for_layer(const ShowModel& model, const ShotId& group,
                                                                          std::size_t row);

// Whether the picks are all shown by the staging; rows in `left_out` may be empty.
bool picture_complete(const std::vector<GroupPick>& picks, const Staging& staging, const std::set<std::size_t>& left_out);

// The rows a group may show empty (an empty set when it has none).
const std::set<std::size_t>& rows_left_out(const ShowModel& model, const ShotId& group);

// The whole-layout group Preview is meant to show (none when nothing is pinned or based).
std::optional<ShotId> preview_expected_whole_group(const ShowModel& model, const GroupStagingState& state);

// (in_preview, on_program) of a group.
std::pair<bool, bool> layout_group_staging(const ShowModel& model, const GroupStagingState& state,
                                           const LayoutGroup& group);

// Whether the group's picks are complete in Preview with its left-out rows excused.
bool group_fully_in_preview(const ShowModel& model, const ShotId& group);

// The order of each group that the staging shows, for the stacking of its rows.
std::vector<GroupOrder> group_part_orders(const ShowModel& model, const GroupStagingState& state,
                                          const Staging& staging, bool program);

// The TAKE's hand-over of groups: before Program takes Preview's picture (Preview holds the
// picture going on air), and after.
void hand_over_groups_before_take(const ShowModel& model, GroupStagingState& state);
void hand_over_groups_after_take(GroupStagingState& state);

}  // namespace app
