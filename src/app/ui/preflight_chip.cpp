/*
 * Turns the counts of failed and flagged checks into one chip face, which preflight_chip draws as
 * a text and an icon with a tooltip. The chip reports a click only by setting the caller's flag.
 */
#include "app/ui/preflight_chip.h"

#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <fmt/format.h>

namespace app {

ChipFace preflight_chip_face(int failed, int warnings) {
    auto plural = [](int n) { return n == 1 ? "" : "s"; };
    // Failures win over warnings: 1 failed with 3 warnings reads "1 thing to fix", and the
    // warnings stay out of the text.
    if (failed > 0)
        return {fmt::format("{} thing{} to fix", failed, plural(failed)), 0xdc5050, IconKind::Cross,
                "Something is wrong with this machine or its OBS. Click to see what."};
    if (warnings > 0)
        return {fmt::format("{} warning{}", warnings, plural(warnings)), 0xe6a028, IconKind::Warning,
                "Nothing is stopping you starting. Click to see what was flagged."};
    return {"Preflight OK", 0x78c878, IconKind::Check,
            "This machine and its OBS are ready. A show's own checks come once you pick one."};
}

void preflight_chip(int failed, int warnings, bool& clicked, const std::vector<std::string>& show_lines) {
    const auto face = preflight_chip_face(failed, warnings);
    const ImVec4 colour = colors::rgb(face.color);
    ImGui::BeginGroup();
    ui::text(face.text, colour, fonts::TextStyle::Body, face.hover);
    ImGui::SameLine(0, 2);
    // The icon sits on the text's middle.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (ImGui::GetTextLineHeight() - 13) / 2);
    paint_icon(face.icon, colour, 13);
    ImGui::EndGroup();
    // This must follow EndGroup: the group then counts as one item, so the hover covers text, gap
    // and icon together.
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(face.hover);
        if (!show_lines.empty()) ImGui::Separator();
        for (const auto& line : show_lines) ImGui::TextUnformatted(line.c_str());
        ImGui::EndTooltip();
    }
    // The flag is set here but not cleared: the caller starts it at false.
    if ((hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) || ui::recorded_press(face.text)) clicked = true;
}

}  // namespace app
