#pragma once
// The tidy-ups applying a show makes after its shots are live: layout groups that held one shot
// between them get copies of their own, and cameras or guest pages that show the same thing
// share one OBS input.
#include "app/layers.h"
#include "app/layout_group.h"
#include "app/shot_id.h"

#include <cstddef>
#include <vector>

namespace app {

// A shot that parts of several layout groups hold, and the later groups (by index) that hold it.
struct SharedGroupShot {
    ShotId shot;
    std::vector<std::size_t> later_groups;
};

// Whether a copy of the shot can stand in for it: media, titles and pictures, not live inputs.
bool copyable_kind(const Shot& shot);

// The copyable shots held by more than one group, in the order groups first hold them.
std::vector<SharedGroupShot> shots_shared_by_groups(const std::vector<Layer>& layers,
                                                     const std::vector<LayoutGroup>& groups);

// In one group, every part slot holding `from` holds `to` instead.
void repoint_group(LayoutGroup& group, const ShotId& from, const ShotId& to);

// Cameras with the same device, and guest pages with the same solo link: the first owns the OBS
// input, the later ones take its input names and shared settings; all of them carry the mark.
void link_shared_inputs(std::vector<Layer>& layers);

}  // namespace app
