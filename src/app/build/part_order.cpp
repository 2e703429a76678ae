// The part order of the selected layout group: back to front, one part moved a place toward
// the front or the back, and the on-air picture restacked at once.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/build/part_order.h"
#include "app/show/group_building.h"

namespace app {

namespace layout_shot {

// The last entry is the front. In {A, B, C}, moving B toward the front gives {A, C, B}, while C
// has nothing in front of it and gives none. The order passed in is left alone.
std::optional<std::vector<show::LayoutPart>> swap_in_order(const std::vector<show::LayoutPart>& order,
                                                           const show::LayoutPart& part, bool toward_front) {
    const auto found = std::find(order.begin(), order.end(), part);
    if (found == order.end()) return std::nullopt;
    const auto at = static_cast<std::size_t>(found - order.begin());
    // The bounds are tested before the neighbour's index is formed: at is unsigned, so at - 1 on
    // the first part would wrap round to a huge number.
    if (toward_front ? at + 1 >= order.size() : at == 0) return std::nullopt;
    auto swapped = order;
    std::swap(swapped[at], swapped[toward_front ? at + 1 : at - 1]);
    return swapped;
}

}  // namespace layout_shot

// Built from the rows, in the order of the selection's box labels. A row that plays no layout part
// is left out, so the result can be shorter than the labels. A pinned group takes the place of the
// focused one.
std::vector<show::LayoutPart> BuildDesk::selection_part_order() const {
    const auto& model = *model_;
    const auto focused = model.pinned_group() ? std::nullopt : focused_layout_group(model, desk_->groups());
    std::vector<show::LayoutPart> order;
    for (const auto& box : selection_box_labels(model, focused))
        if (const auto played = model.layer_layout_part(box.row)) order.push_back(played->part);
    return order;
}

// Tries the swap both ways and keeps only whether it worked: first toward the front, second toward
// the back. As move_part_in_order uses the same swap, the two agree on what can move. A name band
// can do neither.
std::pair<bool, bool> BuildDesk::part_order_moves(std::size_t row) const {
    const auto& model = *model_;
    const auto played = model.layer_layout_part(row);
    if (!played || played->name_band) return {false, false};
    const auto focused = model.pinned_group() ? std::nullopt : focused_layout_group(model, desk_->groups());
    if (!model.selected_group(focused)) return {false, false};
    const auto order = selection_part_order();
    return {layout_shot::swap_in_order(order, played->part, true).has_value(),
            layout_shot::swap_in_order(order, played->part, false).has_value()};
}

void BuildDesk::move_part_in_order(std::size_t row, bool toward_front) {
    auto& model = *model_;
    const auto played = model.layer_layout_part(row);
    if (!played || played->name_band) return;
    const auto focused = model.pinned_group() ? std::nullopt : focused_layout_group(model, desk_->groups());
    const auto selected = model.selected_group(focused);
    if (!selected) return;
    // No neighbour on that side means leaving before anything in the show is touched.
    auto order = layout_shot::swap_in_order(selection_part_order(), played->part, toward_front);
    if (!order) return;
    if (!model.group_by_id(*selected)) return;
    edit_group_copy(model, *selected, [&](LayoutGroup& group) { group.order = std::move(*order); });
    model.mark_changed();
    desk_->push_staging_to_obs();
    // Restacking is needed only if this row has a shot on program and the show still finds that
    // shot on this very row.
    if (row < model.program().rows.size() && model.program().rows[row])
        if (const auto* shot = model.shot_by_id(*model.program().rows[row]); shot && model.find_shot(shot->id) &&
                                                                          model.find_shot(shot->id)->first == row) {
            // A copy is handed over, so the argument does not point at a shot the model holds
            // while the model changes it.
            const Shot copy = *shot;
            model.apply_shot_change(copy, true);
        }
}

}  // namespace app
