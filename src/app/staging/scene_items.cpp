/*
 * Turns a staging into item lists for one scene, bottom first. The hidden items, the divider and
 * the staged items are joined in that order, and placeholders are then slotted in. Nothing is kept
 * between calls, so each list depends only on its arguments.
 */
#include "app/staging/scene_items.h"

#include "app/show/group_staging.h"

#include <algorithm>

namespace app {

std::vector<ObsItemId> unstaged_scene_items(std::span<const Layer> layers, const Staging& staging, SceneSide side) {
    std::vector<ObsItemId> items;
    for (std::size_t row = 0; row < layers.size(); ++row) {
        // A staging may have fewer rows than the show; a row beyond its end counts as empty, so
        // its shots are listed as unstaged.
        const auto slot = row < staging.rows.size() ? staging.rows[row] : std::nullopt;
        for (const auto& shot : layers[row].shots) {
            if (slot && shot.id == *slot) continue;
            if (layers[row].audio && is_audio_file_shot(shot)) continue;
            // The background goes in before the main item so that it lies beneath it.
            if (auto bg = side ? shot.background_item_b : shot.background_item_a) items.push_back(*bg);
            if (auto main = side ? shot.item_b : shot.item_a) items.push_back(*main);
        }
    }
    return items;
}

std::vector<ObsItemId> staged_scene_items(const ShowModel& model, const GroupStagingState& groups,
                                          const Staging& staging, SceneSide side, bool program) {
    const auto orders = group_part_orders(model, groups, staging, program);
    return sort_scene_items(model.layers, staging, side, orders);
}

std::vector<ObsItemId> scene_items_for_staging(const ShowModel& model, const GroupStagingState& groups,
                                               const Staging& staging, SceneSide side, bool program,
                                               const SceneFacts& facts) {
    auto items = unstaged_scene_items(model.layers, staging, side);
    if (facts.divider) items.push_back(*facts.divider);
    auto staged = staged_scene_items(model, groups, staging, side, program);
    items.insert(items.end(), staged.begin(), staged.end());
    for (const auto& entry : facts.placeholders) {
        if (entry.side != side) continue;
        // Searched afresh for each entry, since an insert invalidates iterators. With items 5, 9,
        // 12 and placeholder 20 covering 9, the result is 5, 9, 20, 12. A placeholder whose
        // covered item is not listed is dropped.
        auto covered = std::find(items.begin(), items.end(), entry.covered);
        if (covered != items.end()) items.insert(covered + 1, entry.placeholder);
    }
    return items;
}

SceneLists scene_lists(const ShowModel& model, const GroupStagingState& groups, const Staging& staging,
                       SceneSide side, bool program, const SceneFacts& facts) {
    SceneLists lists;
    // This list carries neither divider nor placeholders; those appear only in the scene list.
    lists.staged = staged_scene_items(model, groups, staging, side, program);
    lists.scene = scene_items_for_staging(model, groups, staging, side, program, facts);
    lists.unstaged = unstaged_scene_items(model.layers, staging, side);
    return lists;
}

}  // namespace app
