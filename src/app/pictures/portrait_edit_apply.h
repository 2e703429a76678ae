#pragma once
// A tall-picture edit applied to the shots and layout-group parts it names: a place of their
// own (or back to the standard place), how their empty space is filled, and their picture's pan.
#include "app/ui/portrait_edit.h"
#include "app/show/group_building.h"
#include "app/show/show_model.h"

#include <optional>

namespace app {

// The Build's layout group: the pinned one, none for a lone shot on a plain row, else the focused one.
std::optional<ShotId> build_layout_group(const ShowModel& show, const GroupStagingState& groups);

// The group's part of the kind (and number) asked; none when the group has no such part.
GroupPart* build_group_part(LayoutGroup& group, const show::LayoutPart& part);

// Applies the place, then the gap, then the pan, each finding its target anew; a target that is
// not found is left alone. Answers whether the edit held any of the three.
bool apply_portrait_edit(ShowModel& show, const std::optional<ShotId>& group, const PortraitEdit& edit);

}  // namespace app
