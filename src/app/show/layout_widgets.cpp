/*
 * Draws two controls with Dear ImGui and turns a click into a filled request slot, which stays
 * untouched on frames without one.
 */
#include "app/show/layout_widgets.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

std::string placeholder_button_hover(std::string_view row_name) {
    return fmt::format("Add a labelled empty slot to {}", row_name);
}

void placeholder_button(bool entry_open, std::string_view row_name, std::size_t row,
                        std::optional<std::size_t>& request) {
    if (entry_open) return;
    const auto hover = placeholder_button_hover(row_name);
    // Rows share one button label, so the row index on the ID stack keeps their ImGui IDs apart.
    ImGui::PushID(static_cast<int>(row));
    const bool clicked = ui::button("+ placeholder", true, hover.c_str());
    ImGui::PopID();
    if (clicked) request = row;
}

void delete_layout_menu_item(std::size_t layout, LayoutDeleteRequest& request) {
    auto* recorder = ui::recorder();
    if (recorder) recorder->items.push_back({"menu_item", delete_layout_label, true, delete_layout_hover});
    bool clicked = ImGui::MenuItem(delete_layout_label);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", delete_layout_hover);
    // A press queued under this label counts as a click; erase tests for it and uses it up at
    // once.
    if (recorder && recorder->press.erase(delete_layout_label)) clicked = true;
    if (!clicked) return;
    request = {layout, true};
    ImGui::CloseCurrentPopup();
}

}  // namespace app
