// The layout group the rows panel may change, and where a group's next part of its own goes.
#include "app/show/show_model.h"

namespace app {

std::optional<std::size_t> ShowModel::first_unfilled_row_layer(std::optional<ShotId> focused_group) const {
    for (auto row : custom_part_layers(selected_group_row(focused_group)))
        if (!group_part_shot_index(pinned_group_, row)) return row;
    return std::nullopt;
}

std::optional<LayoutGroup> ShowModel::pinned_group_for_change() {
    if (!pinned_group_) {
        status("Click a group first.");
        return std::nullopt;
    }
    const auto* group = group_by_id(*pinned_group_);
    if (!group) return std::nullopt;
    if (services_->layout_group_on_program(group->id)) {
        status("\"" + group->name + "\" is on air. Take another group first.");
        return std::nullopt;
    }
    return *group;
}

}  // namespace app
