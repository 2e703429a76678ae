/*
 * Takes the desk's whole record of group edits, restores groups where needed and unparks their
 * left-out rows, skipping groups the show no longer has.
 */
#include "app/show/group_staging.h"
#include "app/staging/staging_desk.h"

namespace app {

void StagingDesk::end_group_edits_for_build() {
    auto& model = *model_;
    auto taken = std::exchange(groups_.edited_layout_groups, {});
    for (auto& [id, edit] : taken) {
        const auto* group = model.group_by_id(id);
        if (!group) continue;
        const bool on_program = layout_group_staging(model, groups_, *group).second;
        // A group with an applied version stays edited only if it has an on-air version and is on
        // Program.
        const bool put_back = edit.applied_version && !(edit.on_air_version && on_program);
        if (put_back) {
            // The copy is looked up in the map while it is put back.
            groups_.edited_layout_groups.emplace(id, edit);
            restore_layout_group_copy(id, false);
            groups_.edited_layout_groups.erase(id);
        }
        for (auto row : edit.rows_left_out) model.unpark_row(id, row);
    }
}

}  // namespace app
