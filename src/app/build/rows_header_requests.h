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

// The layout pick pop-up's choices: the groups of that layout a new one may copy (not those on
// the Live guests row), and the rows a new group may go on, in display order.
std::vector<ShotId> groups_to_copy(const ShowModel& model, std::size_t layout);
std::vector<std::size_t> rows_for_new_group(const ShowModel& model);
// Whether a guest row holds a shot (a guest to tick).
bool has_guest_rows_to_tick(const ShowModel& model);

}  // namespace app
