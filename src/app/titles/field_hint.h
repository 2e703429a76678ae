#pragma once
// The hint of a multi-line field, which this ImGui's multi-line field does not draw itself.
#include <imgui.h>

#include <string>

namespace app::ui {

// Over the field just drawn: its hint in the weak text colour while it is empty and not being
// typed into.
inline void empty_field_hint(const std::string& value, const char* hint) {
    if (!value.empty() || ImGui::IsItemActive() || !hint) return;
    const ImVec2 at = ImGui::GetItemRectMin();
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + pad.x, at.y + pad.y), ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                        hint);
}

}  // namespace app::ui
