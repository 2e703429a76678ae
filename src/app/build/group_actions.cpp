// The layout group actions of the rows panel: stage, save, guest layouts and PiP side, moving a
// group, templates, the part order, ADD, renaming, deleting, resetting and clearing a group.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/show/group_building.h"
#include "app/show/group_staging.h"
#include "settings/layout_templates.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// Carries out one group request: std::visit picks the branch by the action's type at compile time.
// ClearGroup has no test of its own and lands in the closing else, so a new kind of action needs
// its branch above that, or it would clear the pinned group.
void BuildDesk::group_action(const GroupAction& action) {
    namespace ga = group_action;
    auto& model = *model_;
    std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, ga::StageGroup>) {
                ++state_.group_stagings;
                desk_->stage_layout_group(a.group);
            } else if constexpr (std::is_same_v<T, ga::SaveGroup>) {
                ++state_.group_saves;
                save_layout_group(model, desk_->groups(), false);
            } else if constexpr (std::is_same_v<T, ga::FitGuestLayout>) {
                // FitGuestLayout carries no layout, so the model is asked now; with none to offer,
                // nothing happens.
                if (auto layout = model.guest_layout_for_count()) model.apply_guest_layout_by_index(*layout);
            } else if constexpr (std::is_same_v<T, ga::SetPipSide>) {
                model.set_pip_orientation(a.side);
                model.mark_changed();
                // The side is stored whatever the layout is. The current layout is applied again
                // only when its index is in the list and it has a host_pip; otherwise the new side
                // just waits in the model.
                const auto current = model.guest_layout().current;
                if (current && *current < guest_layouts().size() && guest_layouts()[*current].host_pip)
                    model.apply_guest_layout_by_index(*current);
            } else if constexpr (std::is_same_v<T, ga::MoveGroupToRow>) {
                move_group_to_row(a.group, a.row);
            } else if constexpr (std::is_same_v<T, ga::SaveAsTemplate>) {
                const auto* group = model.group_by_id(a.group);
                if (!group) return;
                if (!layout_templates()) {
                    note_not_available("Layout templates");
                    status(not_available_text("Layout templates"));
                    return;
                }
                hooks_->save_layout_template(settings::template_from_group(*group));
                status(fmt::format("Saved the arrangement \"{}\" as a template.", group->name));
            } else if constexpr (std::is_same_v<T, ga::ApplyTemplate>) {
                const auto* templates = layout_templates();
                // The index was chosen earlier, from a menu, so it is checked against the list as
                // it is now: with 3 templates, index 3 does nothing.
                if (!templates || !model.group_by_id(a.group) || a.template_index >= templates->size()) return;
                const auto& chosen = (*templates)[a.template_index];
                edit_group_copy(model, a.group, [&](LayoutGroup& edited) { layout_shot::apply_template(chosen, edited); });
                // Looked up after the edit, so the steps below read the group with the template
                // applied. The desk arranges it only if it is the pinned one.
                const auto* group = model.group_by_id(a.group);
                model.mark_changed();
                if (model.pinned_group() == group->id) desk_->arrange_group_by_preset(*group);
                status(fmt::format("\"{}\" now uses the template \"{}\".", group->name, chosen.name));
            } else if constexpr (std::is_same_v<T, ga::DeleteTemplate>) {
                const auto* templates = layout_templates();
                if (!templates || a.template_index >= templates->size()) return;
                // Copied before the removal, which ends the entry the name is read from; the
                // status still needs it.
                const auto name = (*templates)[a.template_index].name;
                hooks_->remove_layout_template(a.template_index);
                status(fmt::format("Deleted the template \"{}\".", name));
            } else if constexpr (std::is_same_v<T, ga::MovePart>) {
                move_part_in_order(a.row, a.toward_front);
            } else if constexpr (std::is_same_v<T, ga::AddPartOfKind>) {
                add_part_of_kind(a.kind);
            } else if constexpr (std::is_same_v<T, ga::RenameGroup>) {
                // Only opens a rename, filled with the present name; the group itself is not
                // renamed here.
                if (const auto* group = model.group_by_id(a.group)) state_.group_rename = {{group->id, group->name}};
            } else if constexpr (std::is_same_v<T, ga::DeleteGroup>) {
                delete_group(a.group);
            } else if constexpr (std::is_same_v<T, ga::ResetLayout>) {
                reset_layout();
            } else {
                clear_group();
            }
        },
        action);
}

void BuildDesk::move_group_to_row(const ShotId& id, std::size_t row) {
    auto& model = *model_;
    const auto* group = model.group_by_id(id);
    if (!group || row >= model.layers.size()) return;
    // A row group may not leave its row. Asking for the row it is already on falls through to the
    // quiet return below, without this message.
    if (row != group->layer && is_row_group(model, *group)) {
        status(fmt::format("\"{}\" stays on its row: its parts are that row's.", group->name));
        return;
    }
    if (group->layer == row) return;
    edit_group_copy(model, id, [&](LayoutGroup& edited) {
        edited.layer = row;
        // The position goes with the old row, so the group arrives on the new one with none.
        edited.position = show::no_position;
    });
    model.mark_changed();
}

void BuildDesk::delete_group(const ShotId& id) {
    auto& model = *model_;
    const auto* found = model.group_by_id(id);
    if (!found) return;
    // Copied because the name is shown after the record is gone.
    const auto name = found->name;
    if (group_staging(*found).on_program) {
        status(fmt::format("\"{}\" is on air. Take another group first, then delete it.", name));
        return;
    }
    // Read before the deletion, after which the pin may no longer name this group.
    const bool was_pinned = model.pinned_group() == id;
    // The desk empties the group's Preview rows, forgets it in the staging and notes the shots it let go.
    desk_->delete_layout_group(id);
    // Deleting the pinned group brings back the one pinned before it, if that still exists: with B
    // pinned after A, deleting B pins A. std::exchange empties previous_pinned, so the same pin is
    // not restored twice.
    if (was_pinned && state_.previous_pinned && state_.previous_pinned != id && model.group_by_id(*state_.previous_pinned))
        model.restore_pin(std::exchange(state_.previous_pinned, std::nullopt));
    forget_group(id);
    status(fmt::format("Deleted the group \"{}\".", name));
}

void BuildDesk::reset_layout() {
    auto& model = *model_;
    const auto copy = model.pinned_group_for_change();
    if (!copy) return;
    if (!model.group_by_id(copy->id)) return;
    // Drops the parts' own placements; their shots and banners stay.
    edit_group_copy(model, copy->id, [](LayoutGroup& edited) {
        for (auto& part : edited.parts) part.placement.reset();
    });
    const auto* group = model.group_by_id(copy->id);
    // Gathered once, before anything is parked, so both loops walk the same rows: first all are
    // parked, then all are unstaged.
    const auto picks = layout_group_picks(model, *group);
    for (const auto& pick : picks) model.park_row(group->id, pick.row);
    for (const auto& pick : picks) desk_->unstage_shot_rows(group->id, pick.row);
    model.mark_changed();
    status(fmt::format("\"{}\": layout reset, its parts on standby.", group->name));
}

void BuildDesk::clear_group() {
    auto& model = *model_;
    const auto copy = model.pinned_group_for_change();
    if (!copy) return;
    if (!model.group_by_id(copy->id)) return;
    // Taken while the parts still hold their shots, for note_released_shots at the end; read after
    // the edit, it would lack the very shots this group let go.
    const auto held_before = layout_shot::shot_ids_in_use(model.layout_groups);
    edit_group_copy(model, copy->id, [](LayoutGroup& edited) {
        for (auto& part : edited.parts) {
            part.shot.reset();
            part.banner.reset();
        }
    });
    const auto* group = model.group_by_id(copy->id);
    const auto id = group->id;
    const auto name = group->name;
    // Empty parts have nothing on standby; an old mark would keep a refilled part dark.
    model.unpark_group(id);
    // Staging comes after the edit and the unparking, so it works on the emptied group.
    desk_->stage_layout_group(id);
    model.mark_changed();
    desk_->note_released_shots(held_before, "clear_group");
    status(fmt::format("\"{}\" cleared: its parts are empty, ready to fill.", name));
}

}  // namespace app
