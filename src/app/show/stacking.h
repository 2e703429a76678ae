#pragma once
// The stacking order of a show scene's rows: backgrounds at the bottom, custom overlays around
// the people, titles above them, the operator's own rows and badges on top. Each order is meant
// for a stable sort, so rows that compare equal keep their row order.
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "app/show/obs_port.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace app {

struct Staging;

struct StackingKey {
    std::uint8_t band = 0;
    std::int32_t custom_order = 0;
    std::int64_t priority = 0;
    std::int32_t sub_order = 0;
    std::int64_t own_priority = 0;
    auto operator<=>(const StackingKey&) const = default;
};

// A song: an audio shot that plays a file.
bool is_audio_file_shot(const Shot& shot);
// A "Show Custom" row that carries a custom part number.
bool is_custom_part_layer(const Layer& layer);

StackingKey stacking_key(std::span<const Layer> layers, const Layer& layer, const Shot* shot);

bool stacking_less(const StackingKey& a, const StackingKey& b);
// (row, order number) entries of one layout group.
bool group_rank_less(const std::pair<std::size_t, std::uint64_t>& a, const std::pair<std::size_t, std::uint64_t>& b);
// Groups by the row they sit on; an id naming no group sorts after every group that exists.
bool group_row_less(const std::vector<LayoutGroup>& groups, const ShotId& a, const ShotId& b);
// Parts by custom part number: Custom 1, CustomN n, every other part 0.
bool custom_part_less(const show::LayoutPart& a, const show::LayoutPart& b);

// The shot a row stacks in a scene: on an audio row with songs its first song, whatever is
// staged; otherwise the shot the slot names, when it is one of the row's shots.
const Shot* stacked_shot(const Layer& layer, const std::optional<ShotId>& slot);

// A layout group's order of its own rows: (row, order number) pairs.
using GroupOrder = std::vector<std::pair<std::size_t, std::uint64_t>>;

// The rows of a staging in stacking order: sorted by key, then each group's rows re-ordered
// among the places they hold.
std::vector<std::size_t> sorted_scene_rows(std::span<const Layer> layers, const Staging& staging,
                                           const std::vector<GroupOrder>& group_orders);

// The staged part of a scene-item list: each row's stacked shot, background item below its main
// item, in the given scene.
std::vector<ObsItemId> sort_scene_items(std::span<const Layer> layers, const Staging& staging, SceneSide side,
                                        const std::vector<GroupOrder>& group_orders);

}  // namespace app
