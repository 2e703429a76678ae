// Source sizes: cropping, masking and fitting a picture need the pixel size of its OBS source.
// The monitors ask, while they draw, for the shots they are about to show, once per shot.
#include "app/show/group_building.h"
#include "app/show/show_model.h"

namespace app {

void ShowModel::push_group_transforms(std::optional<ShotId> focused_group) {
    if (!obs_->is_connected()) return;  // asked once OBS is there, not lost meanwhile
    std::vector<ShotId> candidates;
    if (const auto group_id = selected_group(focused_group))
        if (const auto* group = group_by_id(*group_id))
            for (const auto& part : group->parts)
                if (part.shot) candidates.push_back(*part.shot);
    for (std::size_t row = 0; row < layers.size(); ++row) {
        if (layers[row].role || layers[row].group) continue;
        const auto in_preview = row < preview_.rows.size() ? preview_.rows[row] : std::nullopt;
        if (!in_preview) break;
        candidates.push_back(*in_preview);
        if (row < program_.rows.size() && program_.rows[row]) candidates.push_back(*program_.rows[row]);
    }
    for (const auto& id : candidates) {
        if (known_source_sizes_.contains(id) || asked_source_sizes_.contains(id)) continue;
        const Shot* shot = shot_by_id(id);
        if (!shot || !shot->item_a) continue;
        asked_source_sizes_.insert(id);
        obs_->set_item_transforms(id, *shot->item_a);
    }
}

void ask_shown_source_sizes(ShowModel& model, const GroupStagingState& state) {
    model.push_group_transforms(model.pinned_group() ? std::nullopt : focused_layout_group(model, state));
}

}  // namespace app
