#include "app/staging/visibility_adoption.h"

#include "app/show/row_queries.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace app {

std::optional<std::string> adopt_visibility(ShowModel& model, SceneSide program_side,
                                            const std::vector<obs::ui_event::ItemVisibility>& items) {
    std::vector<std::string> notes;
    for (const auto& item : items) {
        const auto found = rows::shot_by_scene_item(model, item.scene_is_b, item.item, program_side);
        if (!found) continue;
        Staging& staging = found->on_reference_side ? model.program : model.preview;
        const char* label = found->on_reference_side ? "Program" : "Preview";
        if (found->row >= staging.rows.size()) continue;
        auto& slot = staging.rows[found->row];
        if (item.enabled && slot != found->id) {
            slot = found->id;
            notes.push_back(fmt::format("{} is up on {}", found->name, label));
        } else if (!item.enabled && slot == found->id) {
            slot.reset();
            notes.push_back(fmt::format("{} was cleared from {}", found->name, label));
        }
    }
    if (notes.empty()) return std::nullopt;
    return fmt::format("Changed in OBS: {}.", fmt::join(notes, "; "));
}

}  // namespace app
