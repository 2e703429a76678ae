/*
 * Draws picture tiles two to a row in a scrolling child window and writes a clicked tile's path
 * into the caller's choice. The strip steps through the list by two and each row draws the pair
 * from its start, so both must keep the same count.
 */
#include "app/guests/backing_picture_strip.h"

#include "app/ui/picture_widgets.h"
#include "app/ui/widgets.h"

#include <algorithm>

namespace app::ui {

// Rounds up: 5 candidates take 3 rows, none take 0.
std::size_t backing_rows_needed(std::size_t candidates) { return (candidates + 1) / 2; }

void backing_picture_row(const std::vector<BackingCandidate>& candidates, std::size_t first,
                         std::optional<std::string>& chosen, ImVec2 tile) {
    // The bound leaves a single tile in the last row of an odd list.
    for (std::size_t i = first; i < std::min(first + 2, candidates.size()); ++i) {
        const auto& candidate = candidates[i];
        if (i > first) ImGui::SameLine();
        // The index keeps tiles with equal names apart for ImGui.
        ImGui::PushID(static_cast<int>(i));
        const bool is_chosen = chosen && *chosen == candidate.path;
        const bool pressed = picture_tile_button(candidate.thumbnail, is_chosen, candidate.name, tile.x, tile.y);
        record_drawn_item({"tile", candidate.name, true, candidate.path, {}, is_chosen});
        const bool clicked = pressed || recorded_press(candidate.name);
        if (clicked && !is_chosen) chosen = candidate.path;
        ImGui::PopID();
    }
}

// An empty list still gets the height of one row, and from 5 candidates on the height stays at two
// and a half.
void backing_picture_strip(const std::vector<BackingCandidate>& candidates, std::optional<std::string>& chosen,
                           ImVec2 tile) {
    const float row_h = tile.y + ImGui::GetStyle().ItemSpacing.y;
    // Up to two rows and a half show at once, so that more rows are seen to scroll.
    const float shown = std::clamp(static_cast<float>(backing_rows_needed(candidates.size())), 1.0f, 2.5f) * row_h;
    ImGui::BeginChild("##backing_pictures", ImVec2(0, shown + ImGui::GetStyle().WindowPadding.y), false);
    for (std::size_t first = 0; first < candidates.size(); first += 2) backing_picture_row(candidates, first, chosen, tile);
    ImGui::EndChild();
}

}  // namespace app::ui
