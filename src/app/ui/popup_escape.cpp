#include "app/ui/popup_escape.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace app::ui {

void close_top_popup_on_escape() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Keyboard navigation is off (Space is TAKE), so ImGui's own Escape never reaches its pop-ups.
    if (g.OpenPopupStack.Size == 0 || g.ActiveId != 0) return;
    if (!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return;
    const ImGuiPopupData& top = g.OpenPopupStack.back();
    if (!top.Window || (top.Window->Flags & ImGuiWindowFlags_Modal)) return;
    ImGui::ClosePopupToLevel(g.OpenPopupStack.Size - 1, true);
}

}  // namespace app::ui
