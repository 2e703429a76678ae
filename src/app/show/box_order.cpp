/*
 * Sorts boxes, rows and layout parts for stacking, listing and drawing, and reads the labels that
 * go with them. The functions change nothing in the show: they take the layers as a view and
 * return new lists. The sorts are stable, so entries that compare equal keep the order the caller
 * gave. Positions may be out of date: a place that names no shot or row gets a fixed rank, an
 * empty label, or is skipped, as each function's result requires.
 */
#include "app/show/box_order.h"

#include "app/show/show_model.h"

#include <algorithm>
#include <compare>
#include <numeric>
#include <tuple>

namespace app {

namespace {

const Shot* shot_of(std::span<const Layer> layers, const RowShot& at) {
    if (at.first >= layers.size() || at.second >= layers[at.first].shots.size()) return nullptr;
    return &layers[at.first].shots[at.second];
}

// A row without a priority, or one out of range, counts as 0 and so sorts together with rows whose
// priority is really 0.
std::int64_t priority_of(std::span<const Layer> layers, std::size_t row) {
    return row < layers.size() ? layers[row].priority.value_or(0) : 0;
}

// The position of a part in `order`, matched by kind and, for numbered kinds, number.
std::optional<std::size_t> position_in(std::span<const show::LayoutPart> order, const show::LayoutPart& part) {
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == part) return i;
    return std::nullopt;
}

}  // namespace

// The operator's label wins; a shot without one is named by the badge of its kind, where a solid
// color is told apart from a picture.
std::string box_label(const Shot& shot) {
    if (shot.box_label) return *shot.box_label;
    return std::string(show::kind_badge(shot.source_type, shot.image_mode == show::ImageMode::SolidColor));
}

std::vector<RowShot> box_order(std::span<const Layer> layers, std::vector<RowShot> boxes) {
    auto key = [&](const RowShot& at) {
        const Shot* shot = shot_of(layers, at);
        // Stack band -1 puts places without a shot ahead of all the others instead of dropping
        // them, so the result is as long as the input.
        if (!shot) return std::tuple<int, std::int32_t, std::int64_t>{-1, 0, 0};
        // The stack band decides first, then custom_order within it, and the row's priority only
        // between equal custom orders.
        return std::tuple<int, std::int32_t, std::int64_t>{static_cast<int>(layer_stack_band(layers[at.first], shot)),
                                                           shot->custom_order, priority_of(layers, at.first)};
    };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const RowShot& a, const RowShot& b) { return key(a) < key(b); });
    return boxes;
}

// The result is never below `start`. With orders 3 and 7 in the stack, a start of 0 and the 7 left
// out, the answer is 3; a shot being moved can thus be measured against the others alone.
std::int32_t top_custom_order(std::span<const Layer> layers, std::span<const RowShot> boxes,
                              std::optional<show::CustomStack> stack, const ShotId& leave_out, std::int32_t start) {
    if (!stack) return start;
    std::int32_t top = start;
    for (const auto& [row, index] : boxes) {
        if (row >= layers.size() || index >= layers[row].shots.size()) continue;
        const Shot& shot = layers[row].shots[index];
        if (shot.custom_stack == *stack && shot.id != leave_out) top = std::max(top, shot.custom_order);
    }
    return top;
}

std::vector<std::string> box_labels_of(std::span<const Layer> layers, std::span<const RowShot> boxes) {
    std::vector<std::string> labels;
    for (const auto& at : boxes) {
        const Shot* shot = shot_of(layers, at);
        // A missing shot still adds an empty text, so label i belongs to box i.
        labels.push_back(shot ? box_label(*shot) : std::string());
    }
    return labels;
}

std::vector<std::pair<std::string, std::size_t>> box_labels_in_band(std::span<const Layer> layers,
                                                                    std::span<const RowShot> boxes,
                                                                    show::CustomStack band) {
    std::vector<std::pair<std::string, std::size_t>> labels;
    // Boxes outside the band are skipped here, so the labels no longer line up with `boxes`; the
    // row number travels with each label instead.
    for (const auto& at : boxes)
        if (const Shot* shot = shot_of(layers, at); shot && shot->custom_stack == band)
            labels.emplace_back(box_label(*shot), at.first);
    return labels;
}

std::vector<std::size_t> tile_row_order(std::span<const Layer> layers, std::vector<std::size_t> rows) {
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        const bool badge_a = a < layers.size() && layers[a].badge;
        const bool badge_b = b < layers.size() && layers[b].badge;
        // False sorts before true, so badge rows come after all the others, and priority decides
        // within each half.
        return std::pair{badge_a, priority_of(layers, a)} < std::pair{badge_b, priority_of(layers, b)};
    });
    return rows;
}

std::vector<std::size_t> rows_in_play_order(std::span<const Layer> layers, std::vector<std::size_t> rows) {
    // Badge rows come first, then plain rows with no role, group or audio mark, then the rest.
    // This is the opposite end for badges from tile_row_order.
    auto rank = [&](std::size_t row) {
        if (row >= layers.size()) return 2;
        const auto& layer = layers[row];
        if (layer.badge) return 0;
        if (!layer.role && !layer.group && !layer.audio) return 1;
        return 2;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    return rows;
}

std::vector<std::size_t> guest_rows_by_priority(std::span<const Layer> layers, std::vector<std::size_t> rows) {
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        // The row number breaks ties, so equal priorities come out in row order however the caller
        // listed them.
        return std::pair{priority_of(layers, a), a} < std::pair{priority_of(layers, b), b};
    });
    return rows;
}

std::vector<show::LayoutPart> tile_part_order(std::vector<show::LayoutPart> parts,
                                              std::span<const show::LayoutPart> order) {
    auto rank = [&](const show::LayoutPart& part) {
        const auto at = position_in(order, part);
        // Listed parts rank from 1, leaving 0 for those not in `order`, which therefore come
        // first: with the order A, B, the parts B, X, A become X, A, B.
        return at ? *at + 1 : std::size_t{0};
    };
    std::stable_sort(parts.begin(), parts.end(),
                     [&](const show::LayoutPart& a, const show::LayoutPart& b) { return rank(a) < rank(b); });
    return parts;
}

std::vector<std::size_t> diagram_order(std::span<const show::NormRect> boxes) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Largest area first, so smaller boxes come later in the list: areas 0.25, 1 and 0.25 give
        // 1, 0, 2. strong_order ranks every float value, even NaN, which a plain comparison would
        // not and the sort needs.
        return std::strong_order(boxes[a].w * boxes[a].h, boxes[b].w * boxes[b].h) > 0;
    });
    return order;
}

std::set<std::size_t> rows_outside_custom(std::span<const Layer> layers, const std::set<std::size_t>& rows,
                                          std::uint32_t a, std::uint32_t b) {
    std::set<std::size_t> kept;
    for (auto row : rows) {
        if (row >= layers.size()) continue;
        // Rows outside the "Show Custom" group count as number 0, so an `a` of 0 drops them too.
        const std::uint32_t number = layers[row].group == "Show Custom" ? layers[row].row : 0;
        // `b` matters only when `a` is 0. With a = 0 and b = 2 the rows numbered 0 and 2 are
        // dropped; with a = 1 and b = 2 only number 1 is.
        if (number != a && (a != 0 || number != b)) kept.insert(row);
    }
    return kept;
}

}  // namespace app
