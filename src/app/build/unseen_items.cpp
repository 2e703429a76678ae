#include "app/build/unseen_items.h"

#include "app/ui/widgets.h"

#include <imgui_internal.h>

namespace app::ui {

bool may_pass_unseen_items(bool dragging) {
    if (recorder() || dragging || ImGui::GetDragDropPayload()) return false;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return false;
    // An item held in this window stays alive only while it is drawn.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.ActiveId == 0 || g.ActiveIdWindow != g.CurrentWindow;
}

bool pass_unseen_item(ImVec2 size, bool framed_baseline) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect box(at, ImVec2(at.x + size.x, at.y + size.y));
    if (ImGui::IsRectVisible(box.Min, box.Max)) return false;
    ImGui::ItemSize(size, framed_baseline ? ImGui::GetStyle().FramePadding.y : -1.0f);
    ImGui::ItemAdd(box, 0);
    return true;
}

}  // namespace app::ui
