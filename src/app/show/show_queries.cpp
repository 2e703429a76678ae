/*
 * Answers questions about a ShowModel without changing it or keeping anything between calls.
 * overlay_boxes does the most: for a label it finds the row's shot through the pinned group, the
 * selection or the focused group, measures it with shot_extent and clips the result to the
 * picture, or falls back to an area chosen by the row's group. The sound queries go by a row's
 * group and the shots it holds. Rectangles travel as left, top, right, bottom, while placements
 * give x, y, width and height.
 */
#include "app/show/show_queries.h"

#include "show_records/live/row_groups.h"
#include "app/show/row_queries.h"
#include "app/show/shot_pictures.h"
#include "show_records/geometry.h"

#include <algorithm>

namespace app {

namespace {

std::array<float, 4> clipped(float left, float top, float right, float bottom) {
    return {std::max(left, 0.0f), std::max(top, 0.0f), std::min(right, 1.0f), std::min(bottom, 1.0f)};
}

std::array<float, 4> placement_area(const show::Placement& placement, float w, float h) {
    const auto r = show::normalised_rect(placement, w, h);
    return clipped(r.x, r.y, r.x + r.w, r.y + r.h);
}

// The shot a selection box's row shows: the pinned group's part, the selected shot of a plain
// row, else the focused group's part.
const Shot* selection_row_shot(const ShowModel& model, std::optional<ShotId> focused, std::size_t row) {
    // The caller has to check `row` first. A pinned group with no part in this row gives null;
    // neither the selection nor the focused group is tried after it.
    const auto& layer = model.layers[row];
    std::optional<std::size_t> index;
    if (model.pinned_group()) index = model.group_part_shot_index(model.pinned_group(), row);
    else if (model.selection().is_shot() && model.selection().row == row && layer.is_plain()) index = model.selection().shot;
    else index = model.group_part_shot_index(focused, row);
    return index && *index < layer.shots.size() ? &layer.shots[*index] : nullptr;
}

std::array<float, 4> shot_rect(const ShowModel& model, const Shot& shot, float w, float h) {
    const auto r = shot_extent(model, shot, w, h);
    return clipped(r[0], r[1], r[2], r[3]);
}

}  // namespace

std::array<float, 4> shot_extent(const ShowModel& model, const Shot& shot, float w, float h) {
    const auto pictures = shot_generated_images(model.input_stills(), shot, w, h);
    if (pictures.empty()) {
        const auto r = show::normalised_rect(shot.placement, w, h);
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    }
    // Starts from the first picture rather than from zero, which would stretch the union to the
    // frame's corner: spans 0.3–0.5 and 0.45–0.9 give 0.3–0.9, not 0–0.9.
    float left = pictures[0].left, top = pictures[0].top, right = pictures[0].right, bottom = pictures[0].bottom;
    for (const auto& p : pictures) {
        left = std::min(left, p.left);
        top = std::min(top, p.top);
        right = std::max(right, p.right);
        bottom = std::max(bottom, p.bottom);
    }
    return {left, top, right, bottom};
}

std::vector<OverlayBox> overlay_boxes(const ShowModel& model, const std::vector<BoxLabel>& labels,
                                      std::optional<ShotId> focused, float canvas_w, float canvas_h) {
    std::vector<OverlayBox> boxes;
    for (const auto& label : labels) {
        // A label for a row that no longer exists is dropped, so the result can be shorter than
        // `labels`; match boxes by `row`, not by position.
        if (label.row >= model.layers.size()) continue;
        const Layer& layer = model.layers[label.row];
        const Shot* shot = selection_row_shot(model, focused, label.row);
        OverlayBox box{label.label, label.row, false, {}, label.not_person, shot != nullptr};
        const std::string group = layer.group.value_or("");
        // Tested before the shot, otherwise a filled background would get a box. After it a real
        // shot beats the group defaults, which serve empty rows only.
        if (group == row_groups::show_background) {
            // The background has no box of its own; `has_shot` says whether the row is filled.
        } else if (shot) {
            box.has_box = true;
            box.rect = shot_rect(model, *shot, canvas_w, canvas_h);
        } else if (group == row_groups::show_title) {
            box.has_box = true;
            // A centred strip, 60% of the width and 16% of the height: on 1920 × 1080 it runs from
            // x 384 to 1536.
            box.rect = {0.2f, 0.42f, 0.8f, 0.58f};
        } else if (group == row_groups::show_lower_third) {
            box.has_box = true;
            box.rect = placement_area(layer.default_placement.value_or(show::Placement{show::Placement::LowerThird{}}),
                                      canvas_w, canvas_h);
        } else if (group != row_groups::show_custom) {
            // Takes in rows without a group, whose name was turned into an empty string above. An
            // empty custom row gets no box.
            box.has_box = true;
            box.rect = placement_area(layer.default_placement.value_or(show::Placement{}), canvas_w, canvas_h);
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

bool can_carry_sound(const Layer& layer) {
    // The group decides first, so an audible shot in one of these rows doesn't count. Below, an
    // empty row gives false.
    if (layer.group && (*layer.group == row_groups::overlays || *layer.group == row_groups::show_title ||
                        *layer.group == row_groups::show_lower_third))
        return false;
    return std::any_of(layer.shots.begin(), layer.shots.end(), [](const Shot& shot) {
        return rows::audible_kind(shot) || shot.box_wants == show::SourceType::Camera ||
               shot.box_wants == show::SourceType::BrowserSource;
    });
}

std::optional<std::size_t> first_sound_layer(const ShowModel& model) {
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (can_carry_sound(model.layers[row])) return row;
    return std::nullopt;
}

std::vector<std::string> monitor_only_shot_names(const ShowModel& model,
                                                 const std::vector<std::pair<std::size_t, std::size_t>>& places) {
    std::vector<std::string> names;
    for (const auto& [row, index] : places) {
        // Both indexes are checked, row first, because the second check reads that row. A place
        // listed twice gives its name twice.
        if (row >= model.layers.size() || index >= model.layers[row].shots.size()) continue;
        const Shot& shot = model.layers[row].shots[index];
        if (shot.audio_monitor == show::AudioMonitor::MonitorOnly) names.push_back(shot.name);
    }
    return names;
}

}  // namespace app
