#pragma once
// A show scene's item list, bottom first, built afresh from a staging for every push: the items
// the scene hides, the Sources divider, then the staged rows in stacking order. Both scenes
// always hold every shot's items; staging only decides which are shown and in which order.
#include "app/show/show_model.h"
#include "app/show/stacking.h"
#include "app/desk_hooks/staging_obs_port.h"
#include "app/desk_hooks/staging_port.h"
#include "app/show/staging_state.h"

#include <optional>
#include <span>
#include <vector>

namespace app {

// What a scene list needs to know of OBS beside the show.
struct SceneFacts {
    std::optional<ObsItemId> divider;
    std::span<const PlaceholderItem> placeholders;
};

// Every shot's items the staging does not show, in row order (songs of audio rows left out).
std::vector<ObsItemId> unstaged_scene_items(std::span<const Layer> layers, const Staging& staging, SceneSide side);

// The staged part: rows in stacking order with the groups' own orders.
std::vector<ObsItemId> staged_scene_items(const ShowModel& model, const GroupStagingState& groups,
                                          const Staging& staging, SceneSide side, bool program);

// The whole list: hidden items, the divider, the staged items, then the PTZ placeholders.
std::vector<ObsItemId> scene_items_for_staging(const ShowModel& model, const GroupStagingState& groups,
                                               const Staging& staging, SceneSide side, bool program,
                                               const SceneFacts& facts);

// The three lists of one scene.
SceneLists scene_lists(const ShowModel& model, const GroupStagingState& groups, const Staging& staging,
                       SceneSide side, bool program, const SceneFacts& facts);

}  // namespace app
