/*
 * Works out the bottom-to-top order of a show scene's rows and turns it into a list of OBS items.
 * sorted_scene_rows finds each row's shot with stacked_shot, gives the row a StackingKey, sorts by
 * key and then lets each layout group re-order its own rows. sort_scene_items walks that result
 * and collects the item ids for one of the two scenes. Nothing is kept between calls.
 */
#include "app/show/stacking.h"
#include "show_records/live/row_groups.h"

#include "app/show/show_model.h"

#include <algorithm>

namespace app {

namespace {

using row_groups::show_custom;

std::optional<ObsItemId> main_item(const Shot& shot, SceneSide side) { return side ? shot.item_b : shot.item_a; }
std::optional<ObsItemId> background_item(const Shot& shot, SceneSide side) {
    return side ? shot.background_item_b : shot.background_item_a;
}

}  // namespace

bool is_audio_file_shot(const Shot& shot) {
    return shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File;
}

bool is_custom_part_layer(const Layer& layer) { return layer.group == show_custom && layer.row != 0; }

StackingKey stacking_key(std::span<const Layer> layers, const Layer& layer, const Shot* shot) {
    const auto priority = layer.priority.value_or(0);
    if (is_custom_part_layer(layer)) {
        // Stacked with the operator's plain row of the same number, just above it.
        auto plain = std::find_if(layers.begin(), layers.end(), [&](const Layer& other) {
            return !other.role && !other.group && other.row == layer.row;
        });
        // A plain row's key leaves sub_order at 0, so once band and priority are equal, a positive
        // sub_order lifts the custom row above it. Without a plain row of that number the layer's
        // own priority stands in.
        StackingKey key;
        key.band = static_cast<std::uint8_t>(StackBand::OwnRows);
        key.priority = plain != layers.end() ? plain->priority.value_or(0) : priority;
        // The shot's usual band leads and its custom order follows: band 3 with order 12 gives
        // 300012, above band 2 with order 40 at 200040. This holds while custom_order stays small
        // against 100000.
        key.sub_order = static_cast<std::int32_t>(layer_stack_band(layer, shot)) * 100000 + (shot ? shot->custom_order : 0);
        key.own_priority = priority;
        return key;
    }
    StackingKey key;
    key.band = layer.badge ? 7 : static_cast<std::uint8_t>(layer_stack_band(layer, shot));
    key.custom_order = (!layer.badge && layer.group == show_custom && shot) ? shot->custom_order : 0;
    key.priority = priority;
    return key;
}

// Compares the fields in the order StackingKey declares them, band first and own_priority last, so
// moving a field in the struct changes the stacking.
bool stacking_less(const StackingKey& a, const StackingKey& b) { return a < b; }

bool group_rank_less(const std::pair<std::size_t, std::uint64_t>& a, const std::pair<std::size_t, std::uint64_t>& b) {
    return a.second < b.second;
}

bool group_row_less(const std::vector<LayoutGroup>& groups, const ShotId& a, const ShotId& b) {
    auto row_of = [&](const ShotId& id) -> std::optional<std::uint64_t> {
        for (const auto& group : groups)
            if (group.id == id) return group.layer;
        return std::nullopt;
    };
    const auto ra = row_of(a);
    const auto rb = row_of(b);
    // Tested first so that two unknown ids compare equal, as a strict weak ordering needs.
    if (!ra) return false;
    if (!rb) return true;
    return *ra < *rb;
}

bool custom_part_less(const show::LayoutPart& a, const show::LayoutPart& b) {
    auto number = [](const show::LayoutPart& part) -> std::uint32_t {
        if (std::holds_alternative<show::LayoutPart::Custom>(part.value)) return 1;
        if (auto* n = std::get_if<show::LayoutPart::CustomN>(&part.value)) return n->number;
        return 0;
    };
    return number(a) < number(b);
}

const Shot* stacked_shot(const Layer& layer, const std::optional<ShotId>& slot) {
    if (layer.audio)
        for (const auto& shot : layer.shots)
            if (is_audio_file_shot(shot)) return &shot;
    // An audio row without a file shot gets here too and follows the slot like any other row.
    if (!slot) return nullptr;
    for (const auto& shot : layer.shots)
        if (shot.id == *slot) return &shot;
    return nullptr;
}

std::vector<std::size_t> sorted_scene_rows(std::span<const Layer> layers, const Staging& staging,
                                           const std::vector<GroupOrder>& group_orders) {
    struct Row {
        std::size_t row;
        StackingKey key;
    };
    std::vector<Row> rows;
    rows.reserve(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // The staging may hold fewer rows than the show; a row beyond its end counts as empty.
        const auto slot = i < staging.rows.size() ? staging.rows[i] : std::nullopt;
        rows.push_back({i, stacking_key(layers, layers[i], stacked_shot(layers[i], slot))});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return stacking_less(a.key, b.key); });

    std::vector<std::size_t> order;
    order.reserve(rows.size());
    for (const auto& row : rows) order.push_back(row.row);

    // Rows outside the group keep their places. With order 4, 1, 3, 2 and group entries (1, 20)
    // and (2, 10), the group holds positions 1 and 3; by order number its rows are 2, 1, which
    // gives 4, 2, 3, 1. A later group works on what the earlier ones left.
    for (const auto& group : group_orders) {
        std::vector<std::size_t> positions;
        std::vector<std::pair<std::size_t, std::uint64_t>> members;
        for (std::size_t pos = 0; pos < order.size(); ++pos) {
            auto hit = std::find_if(group.begin(), group.end(), [&](const auto& e) { return e.first == order[pos]; });
            if (hit == group.end()) continue;
            positions.push_back(pos);
            members.push_back(*hit);
        }
        std::stable_sort(members.begin(), members.end(), group_rank_less);
        for (std::size_t k = 0; k < positions.size(); ++k) order[positions[k]] = members[k].first;
    }
    return order;
}

std::vector<ObsItemId> sort_scene_items(std::span<const Layer> layers, const Staging& staging, SceneSide side,
                                        const std::vector<GroupOrder>& group_orders) {
    std::vector<ObsItemId> items;
    for (auto row : sorted_scene_rows(layers, staging, group_orders)) {
        const auto slot = row < staging.rows.size() ? staging.rows[row] : std::nullopt;
        const Shot* shot = stacked_shot(layers[row], slot);
        if (!shot) continue;
        // The list runs bottom to top, so the background goes in first; an item the shot does not
        // have in this scene is left out.
        if (auto bg = background_item(*shot, side)) items.push_back(*bg);
        if (auto main = main_item(*shot, side)) items.push_back(*main);
    }
    return items;
}

}  // namespace app
