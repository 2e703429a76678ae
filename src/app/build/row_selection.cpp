/*
 * Turns a pick of a row into a Build selection, with the staging and side tab that go with it.
 * select_shot_in_row settles which shot of the row is meant, stages it when needed and hands it to
 * select_row_shot, as select_staged_shot_in_row does with the shot already staged. A pending pick
 * changes the path: it is placed in the row, and the selection step is not reached.
 */
#include "app/build/build_desk.h"
#include "app/desk_hooks/guest_port.h"
#include "app/ui/side_tab_for_kind.h"

#include "app/show/group_building.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"

namespace app {

void BuildDesk::select_row_shot(std::size_t row, std::size_t index) {
    auto& show = *model_;
    if (row >= show.layers.size() || index >= show.layers[row].shots.size()) return;
    const auto kind = show.layers[row].shots[index].source_type;
    // Read before drop_draft and select_shot change the selection, since same_kind compares the
    // shot being left with the one being entered.
    const auto sel = show.selection();
    const bool same_kind = sel.is_shot() && sel.row < show.layers.size() && sel.shot < show.layers[sel.row].shots.size() &&
                           show.layers[sel.row].shots[sel.shot].source_type == kind;
    show.drop_draft();
    show.select_shot(row, index);
    // A Build without a window has no guests to let go of.
    if (window_) guest_desk().unselect_guest();
    const auto current = hooks_->side_tab();
    if (same_kind && !same_kind_turns_tab(kind, current)) return;
    const bool guests_tab = hooks_->mode() == AppMode::Show || hooks_->tour_screens();
    turn_side_tab_for_kind(side_tab_for_kind(kind, {current, hooks_->mode(), guests_tab}));
}

void BuildDesk::select_staged_shot_in_row(std::size_t row) {
    if (const auto index = model_->staged_shot_index(row)) select_row_shot(row, *index);
}

void BuildDesk::select_shot_in_row(std::size_t row, std::size_t box) {
    auto& show = *model_;
    if (show.pending_pick()) {
        show.place_pending_pick(row, 1, box);
        return;
    }
    if (row >= show.layers.size()) return;
    const auto sel = show.selection();
    const bool plain = plain_shot_selected(show);
    std::optional<std::size_t> index;
    // With no pinned group, a plain selected shot in this row stands; otherwise the group's part
    // shot for the row is asked for.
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
    // Without a pin the focused group stands in, so a shot already on Program with its group is
    // not staged again.
    if (!group && !plain) group = focused_layout_group(show, desk_->groups());
    if (!in_preview && !(group && on_program)) desk_->stage_shot(row, *index);
    select_row_shot(row, *index);
}

}  // namespace app
