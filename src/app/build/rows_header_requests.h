#pragma once
// What the operator asked of the rows header in one frame, and its carrying out on the show and
// Build's state. The header's two strip requests (save, float) stay in RowsPanelRequests.
#include "app/build/build_desk.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace app {

enum class NewLayerKind : std::uint8_t { Group, Audio, Badge };

struct RowsHeaderRequests {
    std::optional<std::size_t> picked_layout;  // a guest layout's index
    bool make_16x9 = false;
    bool open_structure = false;
    std::optional<NewLayerKind> add_layer;
    std::optional<std::pair<std::size_t, bool>> hide;  // row, hidden
    bool show_all = false;
};

// For each of the guest layouts, the layout groups made with it; a group on the plain "Live
// guests" row counts only while that row carries the badge flag.
std::vector<std::size_t> layout_group_counts(const ShowModel& model);
// The rows the Show view lists and the header can hide: every row but the role and group rows.
std::vector<std::size_t> header_rows_in_play(const ShowModel& model);
// Plain picture layers: no role, no group name, no badge or audio flag.
std::size_t plain_picture_layers(const ShowModel& model);
inline constexpr std::size_t max_plain_picture_layers = 8;
// How many rows in play are hidden, the Layout row counted when the show has a person row.
std::size_t hidden_row_count(const ShowModel& model, const BuildState& state);
bool has_person_rows(const ShowModel& model);

// Carries out the header's requests but "make it 16:9", which the App does.
void carry_out_header(BuildDesk& build, const RowsHeaderRequests& requests);
// A new group of a picked guest layout, on the row asked for. "📐 Apply Layout…" opens to tick
// guests only when the layout has guest boxes and the show has guest rows with a shot; otherwise
// it applies at once. Once applied (at once, or by Apply), the group is made on the row asked
// for when that is an empty plain row, else the first such row, else a new row. The show's
// current layout makes its group at once.
void make_picked_layout_group(BuildDesk& build, std::size_t layout, std::optional<std::size_t> row);
// The layout pick pop-up's choices: the groups of that layout a new one may copy (not those on
// the Live guests row), and the rows a new group may go on, in display order.
std::vector<ShotId> groups_to_copy(const ShowModel& model, std::size_t layout);
std::vector<std::size_t> rows_for_new_group(const ShowModel& model);
// "Make group" on the row shown as picked (none: there is no candidate row): a copy of the group
// chosen (there, else on the first free row), or an empty group of the layout as a pick makes
// one. A group to copy that is gone meanwhile gives an empty group, and the status says so.
void make_group_from_popup(BuildDesk& build, const NewGroupPopup& popup, std::optional<std::size_t> target);
// The picked layout's group, once the layout is the show's (after "📐 Apply Layout…"'s Apply);
// nothing while that window is still open or when the layout was not applied.
void finish_layout_pick(BuildDesk& build);
// A layout just made the show's: unless it is the one a pick is making a group of, the rows get
// a layout group of it (on the first empty plain row, else a new one) when the show has none.
void restructure_for_show_layout(BuildDesk& build, std::size_t layout);
// Whether a guest row holds a shot (a guest to tick).
bool has_guest_rows_to_tick(const ShowModel& model);

}  // namespace app
