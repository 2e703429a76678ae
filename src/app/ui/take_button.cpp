#include "app/ui/take_button.h"

#include "app/ui/modal_dialog.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

void draw_take_button(StagingPort& desk) {
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(180 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool pressed = ui::button("⏺ TAKE", true, nullptr, ImVec2(150, 34));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    if (pressed) desk.take_pressed();
}

void take_key(StagingPort& desk) {
    const auto& io = ImGui::GetIO();
    // Space belongs to a text field being typed into, or to the dialog in front of the window.
    if (io.WantTextInput || ui::modal_dialog_up()) return;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false)) desk.take_pressed();
}

}  // namespace app
