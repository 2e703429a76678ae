/*
 * Draws one row of the set-up card and reports a click on its buttons as the button's label. The
 * row's kind picks both the icon and the detail's colour. Nothing is kept between frames, so the
 * caller must act on the returned label at once.
 */
#include "app/onboarding/setup_row_widget.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <imgui.h>

namespace app {

namespace {

constexpr float icon_cell = 22;

ImVec4 setup_colour(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

void icon_of(SetupRowKind kind) {
    switch (kind) {
    case SetupRowKind::Ok: ui::text("✓", setup_colour(166, 227, 161)); break;
    case SetupRowKind::Busy: ui::spinner(); break;
    case SetupRowKind::Warning: ui::text("⚠", setup_colour(230, 160, 40)); break;
    case SetupRowKind::Failed: ui::text("✗", setup_colour(220, 90, 90)); break;
    case SetupRowKind::Neutral: ui::weak_text("–"); break;
    }
}

}  // namespace

void setup_row(SetupRowKind kind, const std::string& name, const std::string& detail) {
    // Taken before the icon is drawn, so the text column starts 22 points from the row's left edge
    // however wide the icon is.
    const ImVec2 start = ImGui::GetCursorPos();
    ImGui::BeginGroup();
    icon_of(kind);
    ImGui::EndGroup();
    ImGui::SameLine(start.x + icon_cell, 0);
    // The group keeps the detail under the name instead of under the icon.
    ImGui::BeginGroup();
    ui::text(name);
    if (kind == SetupRowKind::Warning) ui::text(detail, setup_colour(230, 160, 40), fonts::TextStyle::Small);
    else if (kind == SetupRowKind::Failed) ui::text(detail, setup_colour(220, 90, 90), fonts::TextStyle::Small);
    else ui::weak_text(detail, fonts::TextStyle::Small);
    ImGui::EndGroup();
}

std::optional<std::string> setup_row_with_buttons(const SetupRow& row) {
    setup_row(row.kind, row.name, row.detail);
    std::optional<std::string> clicked;
    if (row.buttons.empty()) return clicked;
    const float indent = ImGui::GetCursorPosX() + icon_cell;
    for (std::size_t i = 0; i < row.buttons.size(); ++i) {
        const auto& button = row.buttons[i];
        // The first button starts a new line at the text's indent; the others follow beside it.
        if (i == 0) ImGui::SetCursorPosX(indent);
        else ImGui::SameLine();
        if (ui::button(button.label, true, button.hover.empty() ? nullptr : button.hover.c_str())) clicked = button.label;
    }
    return clicked;
}

}  // namespace app
