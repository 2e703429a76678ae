/*
 * Measures the formatted length and moves the cursor so that the text ends at the right edge.
 */
#include "app/ui/duration_label.h"

#include "app/ui/widgets.h"
#include "library/library_item.h"

#include <imgui.h>

namespace app::ui {

void duration_label(double seconds) {
    const auto label = library_table::length_text(seconds);
    // CalcTextSize uses the current font, so the drawing font has to be active while measuring.
    ImGui::PushFont(fonts::font(fonts::TextStyle::Monospace));
    const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(label.c_str()).x;
    ImGui::PopFont();
    // In a cell that is too narrow, the text simply starts at the left.
    if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
    text(label, std::nullopt, fonts::TextStyle::Monospace);
}

}  // namespace app::ui
