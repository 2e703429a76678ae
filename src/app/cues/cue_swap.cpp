// Swap: the picture-in-picture of the cue on air (or in Preview) goes into Preview with its two
// boxes traded, ready for the next TAKE; the next press puts it back as built.
#include "app/cues/cue_desk.h"

#include "app/show/group_staging.h"
#include "app/show/swap_geometry.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// Looks at the cue on air before the one in Preview and returns the first group pick that really
// shows on that side, so with both eligible the cue on air wins. A group that already has a kept
// edit qualifies without asking swap_parts again; that lets a second press find it and turn it
// back.
std::optional<CueDesk::SwapTarget> CueDesk::swap_target() const {
    const auto& model = *model_;
    const auto& groups = desk_->groups();
    for (const bool program : {true, false}) {
        const Cue* cue = cue_in_view(program ? program_cue() : preview_cue());
        if (!cue) continue;
        for (const auto& pick : cue->picks) {
            if (pick.kind != CuePick::Kind::Group) continue;
            const LayoutGroup* group = model.group_by_id(pick.id);
            if (!group) continue;
            const auto [in_preview, on_program] = layout_group_staging(model, groups, *group);
            if (!(program ? on_program : in_preview)) continue;
            if (groups.edited_layout_groups.contains(group->id) || swap_parts(model, *group))
                return SwapTarget{group->id, cue->id, program};
        }
    }
    return std::nullopt;
}

void CueDesk::swap_in_preview() {
    auto& model = *model_;
    const auto& groups = desk_->groups();
    if (hooks_->mode() == AppMode::Build || hooks_->rundown_sheet_running()) return;
    if (!obs_->is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    const auto target = swap_target();
    if (!target) {
        status("Nothing to swap: the cue on air has no picture with one part full screen and one in a corner.");
        return;
    }
    // Works on copies of the id and the group from here on, because the calls below edit the
    // model's groups and `found` may not outlive them.
    const ShotId id = target->group;
    const LayoutGroup* found = model.group_by_id(id);
    if (!found) return;
    const LayoutGroup group = *found;
    // Builds the edit once per group. While one is kept, later presses only flip between its two
    // versions.
    if (!groups.edited_layout_groups.contains(id)) {
        const auto pair = swap_parts(model, group);
        if (!pair) return;
        auto edit = swapped_group_edit(model, group, *pair);
        if (!edit) return;
        desk_->keep_group_edit(id, std::move(*edit));
    }
    // Read before the restore, since it picks the direction: false asks for the swapped version
    // and true for the one as built. The rows and the status text below follow the same value.
    const bool was_swapped = groups.edited_layout_groups.at(id).applied_version;
    desk_->restore_layout_group_copy(id, !was_swapped);
    model.note_group_or_cue_staged();

    if (target->on_program) {
        // Preview becomes the cue on air, with this group in its new version.
        std::vector<std::size_t> pick_rows;
        for (const auto& pick : layout_group_picks(model, group)) pick_rows.push_back(pick.row);
        bool changed = false;
        // Clears from Preview the rows the group does not use. The call stands left of `||` so
        // that it still runs for each such row after an earlier one has set `changed`.
        for (std::size_t row = 0; row < model.layers.size(); ++row)
            if (std::find(pick_rows.begin(), pick_rows.end(), row) == pick_rows.end())
                changed = desk_->unstage_preview_row(row) || changed;
        desk_->preview_on_air_with_group(id);
        if (changed) desk_->push_staging_to_obs();
        mark_preview_cue(target->cue);
    }

    // Looked up again, as the restore may have changed the group, and copied before staging.
    if (const LayoutGroup* now = model.group_by_id(id)) {
        const LayoutGroup current = *now;
        desk_->stage_group_picks_playing_on(current);
        model.pin_group(id);
    }

    // Taken by value before forget_settled_group_edit, after which the entry may be gone.
    const auto left_out = groups.edited_layout_groups.at(id).rows_left_out;
    if (was_swapped) {
        for (auto row : left_out) model.unpark_row(id, row);
    } else {
        for (auto row : left_out) desk_->unstage_shot_rows(id, row);
    }
    desk_->forget_settled_group_edit(id);
    desk_->push_staging_to_obs();
    if (was_swapped)
        status(fmt::format("\"{}\" as built in Preview: TAKE to put it on air.", group.name));
    else
        status(fmt::format("\"{}\" swapped in Preview: TAKE to put it on air.", group.name));
}

}  // namespace app
