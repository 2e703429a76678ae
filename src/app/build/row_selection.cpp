#include "app/build/row_selection.h"
#include "app/guests/guest_desk.h"

#include "app/build/build_desk.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"

namespace app {

SideTab side_tab_for_kind(show::SourceType kind, SideTab current) {
    using K = show::SourceType;
    switch (kind) {
    case K::Camera:
    case K::NdiSource: return SideTab::Feeds;
    case K::ScreenCapture: return current;
    case K::BrowserSource: return SideTab::Guests;
    default: return SideTab::Library;
    }
}

namespace {

// The shot at (row, index) becomes the selection; the side tab follows a new kind of shot.
void select_row_shot(BuildDesk& build, std::size_t row, std::size_t index) {
    auto& show = build.model();
    if (row >= show.layers.size() || index >= show.layers[row].shots.size()) return;
    const auto kind = show.layers[row].shots[index].source_type;
    const auto sel = show.selection();
    const bool same_kind = sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size() &&
                           show.layers[sel.row].shots[sel.shot].source_type == kind;
    show.drop_draft();
    show.select_shot(row, index);
    build.guest_desk().unselect_guest();
    if (!same_kind) build.turn_side_tab_for_kind(side_tab_for_kind(kind, build.hooks().side_tab()));
}

}  // namespace

void select_staged_shot_in_row(BuildDesk& build, std::size_t row) {
    if (const auto index = build.model().staged_shot_index(row)) select_row_shot(build, row, *index);
}

void select_shot_in_row(BuildDesk& build, std::size_t row, std::size_t box) {
    auto& show = build.model();
    if (show.pending_pick()) {
        show.place_pending_pick(row, 1, box);
        return;
    }
    if (row >= show.layers.size()) return;
    const auto sel = show.selection();
    const bool plain = plain_shot_selected(show);
    std::optional<std::size_t> index;
    if (!show.pinned_group() && sel.is_shot() && sel.row == row && plain && sel.shot < show.layers[row].shots.size())
        index = sel.shot;
    else
        index = show.group_part_shot_index(show.pinned_group(), row);
    if (!index) return;
    // Staged into Preview unless it is there already, or on Program with its group.
    const auto& id = show.layers[row].shots[*index].id;
    const bool in_preview = row < show.preview().rows.size() && show.preview().rows[row] == id;
    const bool on_program = row < show.program().rows.size() && show.program().rows[row] == id;
    std::optional<ShotId> group = show.pinned_group();
    if (!group && !plain) group = focused_layout_group(show, build.desk().groups);
    if (!in_preview && !(group && on_program)) build.desk().stage_shot(row, *index);
    select_row_shot(build, row, *index);
}

}  // namespace app
