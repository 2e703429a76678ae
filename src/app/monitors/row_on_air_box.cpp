/*
 * Works out a label and a clamped rectangle for the shot that Preview stages on a row, reading the
 * model without changing it.
 */
#include "app/monitors/row_on_air_box.h"

#include "app/ui/tall_parts.h"
#include "app/show/show_queries.h"
#include "base/unicode_text.h"

#include <algorithm>
#include <fmt/format.h>

namespace app {

std::string row_box_label(const std::string& shot_name, std::size_t row) {
    const std::string name(unicode_text::trim(shot_name));
    return cut_part_name(name.empty() ? fmt::format("Layer {}", row + 1) : name);
}

std::optional<RowBox> row_on_air_box(const ShowModel& model, float frame_w, float frame_h,
                                     const std::array<float, 4>& bounds, std::size_t row) {
    if (row >= model.layers.size() || row >= model.preview().rows.size() || !model.preview().rows[row]) return std::nullopt;
    const auto found = model.find_shot(*model.preview().rows[row]);
    const auto& layer = model.layers[row];
    // The shot must still be in this same row; one moved to another row gives no box here.
    if (!found || found->first != row || found->second >= layer.shots.size()) return std::nullopt;
    const Shot& shot = layer.shots[found->second];
    auto rect = shot_extent(model, shot, frame_w, frame_h);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t axis = i % 2;
        // Even entries use the left and right bounds, odd ones top and bottom. std::clamp needs
        // low <= high, which the max ensures. With bounds 0.2 to 0.8, edges 0.1 and 0.9 become 0.2
        // and 0.8.
        rect[i] = std::clamp(rect[i], bounds[axis], std::max(bounds[axis], bounds[axis + 2]));
    }
    return RowBox{row_box_label(shot.name, row), row, rect};
}

}  // namespace app
