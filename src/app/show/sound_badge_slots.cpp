#include "app/show/sound_badge_slots.h"

#include "show_records/live/row_groups.h"
#include "app/show/row_queries.h"

#include <fmt/format.h>

namespace app {

std::variant<std::size_t, std::string> row_for_new_slot(ShowModel& model, std::size_t row) {
    const auto& layer = model.layers[row];
    if (layer.shots.empty() || (!layer.badge && !layer.audio)) return row;
    const bool badge = layer.badge;
    const auto same_kind = badge ? model.badge_rows() : rows::audio_rows(model, rows::all(model));
    for (auto r : same_kind)
        if (model.layers[r].shots.empty()) return r;
    const auto limit = badge ? max_badge_rows : max_audio_rows;
    if (same_kind.size() >= limit)
        return fmt::format("A show holds up to {} {}. Delete one first.", limit, badge ? "badges" : "sounds");
    if (badge) model.add_badge_layer();
    else model.add_audio_layer();
    model.mark_changed();
    return model.layers.size() - 1;
}

Shot new_slot_shot(const Layer& row) {
    auto shot = Shot::make("", row.audio && !row.badge ? show::SourceType::Audio : show::SourceType::Image, "");
    if (row.default_placement) shot.placement = *row.default_placement;
    if (row.group == row_groups::show_custom) shot.custom_stack = show::CustomStack::InFrontOfTitles;
    if (row.badge) shot.placement = show::Placement::Corner{show::Corner::TopRight, 0.15f, {20.0f, 20.0f}};
    return shot;
}

}  // namespace app
