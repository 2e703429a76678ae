/*
 * Builds one record per layout group from layout_group_staging, the pin and the edits, and fills
 * the row picks from Preview first so that groups in Preview can then replace them.
 */
#include "app/show/group_air_states.h"

#include "app/show/group_staging.h"

namespace app {

const GroupAirState* LayoutGroupAirStates::of(const ShotId& group) const {
    for (const auto& g : groups)
        if (g.group == group) return &g;
    return nullptr;
}

LayoutGroupAirStates layout_group_air_states(const ShowModel& model, const GroupStagingState& state) {
    LayoutGroupAirStates out;
    out.preview_picks.resize(model.layers.size());
    for (std::size_t row = 0; row < model.layers.size() && row < model.preview().rows.size(); ++row)
        out.preview_picks[row] = model.preview().rows[row];
    for (const auto& group : model.layout_groups) {
        const auto [in_preview, on_program] = layout_group_staging(model, state, group);
        GroupAirState air{group.id, on_program, in_preview, model.pinned_group() == group.id,
                          state.edited_layout_groups.contains(group.id)};
        out.groups.push_back(air);
        // Replaces the row's own pick; should two groups in Preview stand on the same row, the
        // later one in the show's order wins.
        if (in_preview && group.layer < out.preview_picks.size()) out.preview_picks[group.layer] = group.id;
    }
    return out;
}

}  // namespace app
