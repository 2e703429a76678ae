/*
 * Works out which areas lie over the Preview picture and which of them a point falls on, without
 * drawing. layout_area_boxes lists them in canvas fractions, layout_area_rects places them on
 * screen, and hovered_layout_area picks one. The steps are tied by position: rectangle i belongs
 * to box i, so the list must not be filtered or reordered in between.
 */
#include "app/monitors/layout_areas.h"

#include "app/monitors/row_on_air_box.h"
#include "app/show/group_building.h"
#include "app/show/show_queries.h"

#include <algorithm>

namespace app {

std::vector<std::size_t> plain_layers_in_preview(const ShowModel& model) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        const auto& layer = model.layers[row];
        if (layer.role || layer.group) continue;
        // Preview's rows may be fewer than the layers; a layer past their end counts as not
        // staged.
        if (row < model.preview().rows.size() && model.preview().rows[row]) rows.push_back(row);
    }
    // A missing priority counts as 0, and the badge outweighs it: a plain row of priority 9 comes
    // before a badge of priority 0. Ties keep row order.
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        const auto& la = model.layers[a];
        const auto& lb = model.layers[b];
        return std::pair{la.badge, la.priority.value_or(0)} < std::pair{lb.badge, lb.priority.value_or(0)};
    });
    return rows;
}

std::vector<LayoutAreaBox> layout_area_boxes(const ShowModel& model, std::optional<ShotId> focused, float w, float h) {
    std::vector<LayoutAreaBox> boxes;
    const bool selection_boxes = model.pinned_group() || (!plain_shot_selected(model) && focused);
    if (selection_boxes) {
        // A pinned group takes precedence, so the focus is withheld from the labels.
        const auto labels = selection_box_labels(model, model.pinned_group() ? std::nullopt : focused);
        for (auto& overlay : overlay_boxes(model, labels, focused, w, h)) {
            LayoutAreaBox box{std::move(overlay.label), overlay.row};
            if (overlay.has_box) box.rect = overlay.rect;
            box.mauve = model.pinned_group().has_value();
            box.warm = !box.mauve && !overlay.not_person;
            box.as_is = overlay.has_shot;
            boxes.push_back(std::move(box));
        }
    }
    // Added after the selection's boxes, so they win where both lie under the pointer.
    for (std::size_t row : plain_layers_in_preview(model)) {
        auto on_air = row_on_air_box(model, w, h, {0, 0, 1, 1}, row);
        if (!on_air) continue;
        LayoutAreaBox box{std::move(on_air->label), row, on_air->rect};
        box.as_is = true;
        boxes.push_back(std::move(box));
    }
    // A box that covers the canvas hides the background's.
    const bool covered = std::ranges::any_of(boxes, [](const LayoutAreaBox& box) {
        return box.label != "BACKGROUND" && box.rect && (*box.rect)[2] - (*box.rect)[0] >= 0.98f &&
               (*box.rect)[3] - (*box.rect)[1] >= 0.98f;
    });
    if (covered) std::erase_if(boxes, [](const LayoutAreaBox& box) { return box.label == "BACKGROUND"; });
    return boxes;
}

std::vector<AreaRect> layout_area_rects(const std::vector<LayoutAreaBox>& boxes, float x, float y, float w, float h) {
    std::vector<AreaRect> rects;
    float chip_x = x + 4;
    for (const auto& box : boxes) {
        if (box.rect) {
            const auto& r = *box.rect;
            rects.push_back({x + w * r[0], y + h * r[1], x + w * r[2], y + h * r[3], false});
            continue;
        }
        // Estimated from the label's bytes, as no font is at hand: 8 bytes give (8 + 2) × 6.5 + 12
        // = 77. The next chip starts 4 further on.
        const float chip_w = static_cast<float>(box.label.size() + 2) * 6.5f + 12;
        rects.push_back({chip_x, y + 4, chip_x + chip_w, y + 20, true});
        chip_x += chip_w + 4;
    }
    return rects;
}

std::optional<std::size_t> hovered_layout_area(const std::vector<AreaRect>& rects, float x, float y) {
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].chip && rects[i].contains(x, y)) return i;
    // Boxes are drawn in list order, so the last one is on top.
    for (std::size_t i = rects.size(); i-- > 0;)
        if (!rects[i].chip && rects[i].contains(x, y)) return i;
    return std::nullopt;
}

}  // namespace app
