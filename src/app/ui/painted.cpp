#include "app/ui/painted.h"

#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <algorithm>
#include <cmath>

namespace app {

void paint_icon(IconKind kind, ImVec4 color, float side) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(side, side));
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 c(pos.x + side / 2, pos.y + side / 2);
    const float r = 0.42f * side;
    const float width = std::max(side / 7.5f, 1.4f);
    const ImU32 col = ImGui::GetColorU32(color);
    auto at = [&](float x, float y) { return ImVec2(c.x + x * r, c.y + y * r); };
    auto stroke = [&](float x1, float y1, float x2, float y2) { list->AddLine(at(x1, y1), at(x2, y2), col, width); };
    switch (kind) {
    case IconKind::Check:
        stroke(-0.85f, 0.05f, -0.2f, 0.72f);
        stroke(-0.2f, 0.72f, 0.88f, -0.68f);
        break;
    case IconKind::Warning:
        stroke(0, -0.95f, -0.95f, 0.72f);
        stroke(-0.95f, 0.72f, 0.95f, 0.72f);
        stroke(0.95f, 0.72f, 0, -0.95f);
        stroke(0, -0.28f, 0, 0.26f);
        break;
    case IconKind::Cross:
        stroke(-0.7f, -0.7f, 0.7f, 0.7f);
        stroke(0.7f, -0.7f, -0.7f, 0.7f);
        break;
    case IconKind::Ring: list->AddCircle(c, 0.72f * r, col, 24, width); break;
    }
}

bool state_chip_button(const std::string& first, const std::string& second, float width, int state, bool emphasis,
                       const char* tooltip) {
    using colors::rgb;
    const ImVec4 fill = state == 2 ? ImVec4(0, 0, 0, 0) : rgb(0x313244);
    ImVec4 outline = rgb(0x45475a), text = rgb(0xcdd6f4);
    if (state == 0 && emphasis) outline = rgb(0x6b3444), text = rgb(0xf38ba8);
    if (state == 1) text = rgb(0x6c7086);
    if (state == 2) outline = rgb(0x313244), text = rgb(0x585b70);
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    ImGui::PushStyleColor(ImGuiCol_Border, outline);
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool clicked = ui::button(first + " " + second, true, tooltip, ImVec2(width, 26));
    // Recorded frames tell a chip that only explains itself from one that acts.
    if (auto* rec = ui::recorder(); rec && !rec->items.empty()) rec->items.back().enabled = state == 0;
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(5);
    if (state != 0 && ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_NotAllowed);
    return clicked;
}

ImVec4 layer_accent(const std::optional<show::LayerRole>& role, const std::optional<std::string>& group) {
    using colors::rgb;
    if (role) return std::holds_alternative<show::LayerRole::ScreenShare>(role->value) ? rgb(0xcba6f7) : rgb(0x89dceb);
    if (!group) return rgb(0x7f849c);
    if (*group == "Overlays") return rgb(0x585b70);
    if (*group == "Show Title" || *group == "Show Custom" || *group == "Show Background" || *group == "Show Lower Third")
        return rgb(0xcba6f7);
    return rgb(0x7f849c);
}

std::pair<ImVec2, ImVec2> cover_uv(float area_ratio, float still_ratio) {
    if (area_ratio < still_ratio) {
        const float half = area_ratio / still_ratio / 2;
        return {{0.5f - half, 0}, {0.5f + half, 1}};
    }
    const float half = still_ratio / area_ratio / 2;
    return {{0, 0.5f - half}, {1, 0.5f + half}};
}

}  // namespace app
