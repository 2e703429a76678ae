// What the desk remembers of the layout groups in each scene, changed for the neighbours that
// stage, swap or take down groups themselves.
#include "app/staging/staging_desk.h"

#include <algorithm>

namespace app {

// Both flags are up only while the picks are staged, so that staging leaves running media playing.
void StagingDesk::stage_group_picks_playing_on(const LayoutGroup& group) {
    model_->set_staging_in_progress(true);
    take_state_.keep_running_media = true;
    stage_group_picks(group);
    model_->set_staging_in_progress(false);
    take_state_.keep_running_media = false;
}

void StagingDesk::adopt_row_group(std::uint32_t number, const ShotId& id, bool in_preview, bool on_program) {
    if (in_preview) groups_.preview_row_groups[number] = id;
    if (on_program) {
        groups_.program_row_groups[number] = id;
        // A group on Program is no longer remembered for Preview under this number: with both
        // flags set, the entry written above is erased again.
        groups_.preview_row_groups.erase(number);
    }
}

void StagingDesk::forget_row_groups_on_row(std::size_t row) {
    for (auto* remembered : {&groups_.preview_row_groups, &groups_.program_row_groups})
        std::erase_if(*remembered, [&](const auto& entry) {
            // An entry whose group is gone from the show is kept, since its row can't be looked
            // up.
            const auto* group = model_->group_by_id(entry.second);
            return group && group->layer == row;
        });
}

void StagingDesk::forget_preview_row_group(const ShotId& id) {
    std::erase_if(groups_.preview_row_groups, [&](const auto& entry) { return entry.second == id; });
}

void StagingDesk::preview_on_air_with_group(const ShotId& id) {
    // Other groups' Preview marks go, while this group's stay under whatever number they have.
    std::erase_if(groups_.preview_row_groups, [&](const auto& entry) { return entry.second != id; });
    groups_.base_layout_group.reset();
    take_state_.rows_not_carried.clear();
}

void StagingDesk::forget_settled_group_edit(const ShotId& id) {
    const auto edit = groups_.edited_layout_groups.find(id);
    // An edit with either version set is kept, as entering Build still reads them to decide
    // whether the group's copy goes back.
    if (edit != groups_.edited_layout_groups.end() && !edit->second.applied_version && !edit->second.on_air_version)
        groups_.edited_layout_groups.erase(edit);
}

}  // namespace app
