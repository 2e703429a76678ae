/*
 * Fills the current ImGui context's style with one dark palette and a set of sizes and roundings.
 * It needs a context to exist first, and since it assigns fixed values and scales nothing,
 * applying it again gives the same look.
 */
#include "ui/theme.h"

#include "ui/colors.h"

#include <imgui.h>

namespace theme {

void apply_dark_theme() {
    using namespace colors;
    // This must come first: it writes ImGui's whole dark colour set, which would otherwise replace
    // the colours below. Entries not named below, such as the plain table row, keep its values.
    ImGui::StyleColorsDark();
    // This is a copy, and c points into it. Nothing takes effect until the last line writes it
    // back; sizes not set here pass through unchanged.
    ImGuiStyle style = ImGui::GetStyle();
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = mocha::text;
    c[ImGuiCol_TextDisabled] = mocha::overlay1;
    c[ImGuiCol_WindowBg] = mocha::base;
    c[ImGuiCol_ChildBg] = mocha::base;
    c[ImGuiCol_PopupBg] = mocha::mantle;
    c[ImGuiCol_Border] = mocha::surface1;
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    // Frames, buttons and headers share one ladder: surface0 at rest, surface1 hovered, surface2
    // pressed. Change them together to keep widgets alike.
    c[ImGuiCol_FrameBg] = mocha::surface0;
    c[ImGuiCol_FrameBgHovered] = mocha::surface1;
    c[ImGuiCol_FrameBgActive] = mocha::surface2;
    c[ImGuiCol_TitleBg] = mocha::crust;
    c[ImGuiCol_TitleBgActive] = mocha::mantle;
    c[ImGuiCol_TitleBgCollapsed] = mocha::crust;
    c[ImGuiCol_MenuBarBg] = mocha::mantle;
    c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_ScrollbarGrab] = with_alpha(mocha::overlay0, 0.6f);
    c[ImGuiCol_ScrollbarGrabHovered] = with_alpha(mocha::overlay1, 0.6f);
    c[ImGuiCol_ScrollbarGrabActive] = mocha::overlay2;
    c[ImGuiCol_CheckMark] = mocha::blue;
    c[ImGuiCol_SliderGrab] = mocha::blue;
    c[ImGuiCol_SliderGrabActive] = mocha::lavender;
    c[ImGuiCol_Button] = mocha::surface0;
    c[ImGuiCol_ButtonHovered] = mocha::surface1;
    c[ImGuiCol_ButtonActive] = mocha::surface2;
    c[ImGuiCol_Header] = mocha::surface0;
    c[ImGuiCol_HeaderHovered] = mocha::surface1;
    c[ImGuiCol_HeaderActive] = mocha::surface2;
    c[ImGuiCol_Separator] = mocha::surface1;
    c[ImGuiCol_SeparatorHovered] = mocha::overlay0;
    c[ImGuiCol_SeparatorActive] = mocha::blue;
    c[ImGuiCol_ResizeGrip] = mocha::surface1;
    c[ImGuiCol_ResizeGripHovered] = mocha::overlay0;
    c[ImGuiCol_ResizeGripActive] = mocha::blue;
    c[ImGuiCol_Tab] = mocha::surface0;
    // Hovered goes a step beyond the active tab's surface1, so pointing at the active tab still
    // shows.
    c[ImGuiCol_TabHovered] = mocha::surface2;
    c[ImGuiCol_TabActive] = mocha::surface1;
    c[ImGuiCol_TabUnfocused] = mocha::mantle;
    c[ImGuiCol_TabUnfocusedActive] = mocha::surface0;
    c[ImGuiCol_PlotLines] = mocha::blue;
    c[ImGuiCol_PlotHistogram] = mocha::green;
    c[ImGuiCol_TableHeaderBg] = mocha::mantle;
    c[ImGuiCol_TableBorderStrong] = mocha::surface1;
    c[ImGuiCol_TableBorderLight] = mocha::surface0;
    c[ImGuiCol_TableRowBgAlt] = with_alpha(mocha::surface0, 0.35f);
    c[ImGuiCol_TextSelectedBg] = with_alpha(mocha::blue, 0.35f);
    c[ImGuiCol_DragDropTarget] = mocha::yellow;
    c[ImGuiCol_NavHighlight] = mocha::lavender;
    c[ImGuiCol_ModalWindowDimBg] = with_alpha(mocha::crust, 0.6f);

    // Solid scroll bars beside the content.
    style.ScrollbarSize = 6.0f + 2 * 4.0f;
    style.ScrollbarRounding = 6.0f;
    style.GrabMinSize = 12.0f;
    style.WindowRounding = 6.0f;
    style.FrameRounding = 4.0f;
    style.ChildRounding = 4.0f;
    style.PopupRounding = 4.0f;
    style.TabRounding = 4.0f;
    // Without this the function would change only its local copy.
    ImGui::GetStyle() = style;
}

}  // namespace theme
