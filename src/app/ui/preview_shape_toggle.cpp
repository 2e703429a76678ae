/*
 * Draws the shape choices as one row of selectables and returns the one picked in this frame. The
 * current shape is only read, so the caller stores the answer; the Parts window's flag is flipped
 * in place.
 */
#include "app/ui/preview_shape_toggle.h"

#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

std::optional<PreviewShape> preview_shape_toggle(PreviewShape shape, bool& parts_window_open) {
    struct Choice {
        const char* label;
        PreviewShape shape;
        const char* hover;
    };
    // The row follows this array and not the enum's values: Both (2) comes first, Landscape (0)
    // last.
    static constexpr Choice choices[] = {
        {"Both", PreviewShape::Both, "Preview in both shapes"},
        {"9:16", PreviewShape::Portrait, "Preview in 9:16 alone. Right-click: ▯ Parts"},
        {"16:9", PreviewShape::Landscape, "Preview in 16:9 alone: the most room for Build"},
    };
    std::optional<PreviewShape> picked;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, ImGui::GetStyle().ItemSpacing.y));
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        const auto& choice = choices[i];
        if (i) ImGui::SameLine();
        if (ui::selectable(choice.label, std::nullopt, shape == choice.shape, choice.hover)) picked = choice.shape;
        if (choice.shape == PreviewShape::Portrait && ui::right_clicked(choice.label))
            parts_window_open = !parts_window_open;
    }
    ImGui::PopStyleVar();
    return picked;
}

}  // namespace app
