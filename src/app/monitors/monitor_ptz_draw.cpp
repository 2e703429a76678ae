// The PTZ controls of a monitor: the click area over its picture and the "↺ Reset",
// "◎ Focus only" and "⊕ Zoom" buttons in its caption strip.
#include "app/monitors/monitor_ptz.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

// Draws invisible ImGui buttons over the picture and the caption strip, and paints the caption
// buttons by hand through the draw list. Nothing is carried out here: the state is read only, and
// what the operator did is written into MonitorPtzClicks for act_on_monitor_ptz to apply after the
// panes. Every item is also reported to the ui recorder, which can press a caption button in place
// of the mouse. Ids differ between Program and Preview so that the two monitors' controls do not
// clash.
constexpr const char* zoom_hover =
    "On: a click on Preview or Program zooms the PTZ camera's picture to that spot. Off (at every start): a click "
    "doesn't.";

// One caption button from `x0` to `x1` of the strip; answers whether it was clicked.
bool caption_button(const char* label, const char* id, const std::array<float, 4>& strip, float x0, float x1, bool on,
                    const char* hover) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The button is inset by one pixel above and below: a strip from 500 to 520 gives 501 to 519.
    // The minimum height of 1 matters because ImGui asserts on an invisible button of zero size.
    const ImVec2 p0(strip[0] + x0, strip[1] + 1), p1(strip[0] + x1, strip[1] + std::max(strip[3] - strip[1] - 2, 1.0f));
    ImGui::SetCursorScreenPos(p0);
    bool clicked = ImGui::InvisibleButton(id, ImVec2(p1.x - p0.x, p1.y - p0.y));
    const bool hovered = ImGui::IsItemHovered();
    ui::record_item({.kind = "button", .label = label, .hover = hover, .value = id, .selected = on});
    // The |= asks the recorder even when the mouse has already clicked, so a recorded press is
    // looked up in every pass.
    clicked |= ui::recorded_press(id);
    // The on colour wins over the hover colour, so an active toggle looks the same under the
    // pointer.
    draw->AddRectFilled(p0, p1,
                        on        ? IM_COL32(70, 110, 160, 255)
                        : hovered ? IM_COL32(64, 64, 64, 255)
                                  : IM_COL32(44, 44, 44, 255),
                        3);
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    const ImVec2 size = font->CalcTextSizeA(11.5f, FLT_MAX, 0, label);
    const bool reset = std::string_view(label) == "↺ Reset";
    // Centres the text: between 100 and 172, a label 40 wide starts at (272 - 40) / 2 = 116.
    draw->AddText(font, 11.5f, ImVec2((p0.x + p1.x - size.x) / 2, (p0.y + p1.y - size.y) / 2),
                  reset ? IM_COL32(230, 230, 230, 255) : IM_COL32(235, 235, 235, 255), label);
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", hover);
    }
    return clicked;
}

}  // namespace

void draw_monitor_ptz(bool program, const std::array<float, 4>& picture, const std::array<float, 4>& caption,
                      bool reset_shown, const MonitorPtz& state, MonitorPtzClicks& clicks) {
    const char* area = program ? "program_live_move" : "preview_reframe";
    ImGui::SetCursorScreenPos(ImVec2(picture[0], picture[1]));
    const bool clicked = ImGui::InvisibleButton(
        area, ImVec2(std::max(picture[2] - picture[0], 1.0f), std::max(picture[3] - picture[1], 1.0f)));
    // Shift is read in the pass in which the click completes and acts like the toggle for that
    // click alone.
    const bool focus_mode = state.focus_only || ImGui::GetIO().KeyShift;
    if (ImGui::IsItemHovered()) {
        const char* hover =
            program ? (state.zoom_on ? "Click a point: the PTZ camera's picture glides there, pushed in, live; click "
                                       "another to go on from there. Shift+click (or ◎ Focus only): the focus there, "
                                       "the view kept. ↺ Reset: back."
                                     : "Zoom is off (⊕ Zoom, below): a click here does nothing. Shift+click (or ◎ "
                                       "Focus only): the focus there, the view kept.")
                    : (state.zoom_on ? "Click a point: the next shot reframed there, pushed in (Preview only; it goes "
                                       "up at TAKE, its focus with it). Shift+click (or ◎ Focus only): the focus "
                                       "there, the framing kept. ↺ Reset: the cue's own."
                                     : "Zoom is off (⊕ Zoom, below): a click here does nothing. Shift+click (or ◎ "
                                       "Focus only): the focus there, the framing kept.");
        ImGui::SetTooltip("%s", hover);
        // The toolkit has no crosshair: the resize-all arrows mark a spot to click.
        if (state.zoom_on || focus_mode) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    }
    ui::record_item({.kind = "click_area", .label = area});
    // With zoom off and no focus mode the click is dropped here, so act_on_monitor_ptz does not
    // have to know about zoom_on.
    if (clicked && (state.zoom_on || focus_mode)) {
        const ImVec2 mouse = ImGui::GetMousePos();
        const float w = std::max(picture[2] - picture[0], 1.0f), h = std::max(picture[3] - picture[1], 1.0f);
        // Screen pixels become fractions of the picture: with a picture 960 wide starting at 100,
        // a mouse at 340 gives 0.25. The minimum of 1 above prevents a division by zero.
        MonitorClick click{{(mouse.x - picture[0]) / w, (mouse.y - picture[1]) / h}, focus_mode};
        (program ? clicks.program : clicks.preview) = click;
    }

    // reset_shown is tested first, so a hidden Reset is neither drawn nor clickable. The other
    // buttons have fixed places and do not move up.
    if (reset_shown &&
        caption_button("↺ Reset", program ? "program_live_reset" : "preview_reframe_reset", caption, 78, 150, false,
                       program ? "Glide back to the cue's framing and its focus"
                               : "The next shot back to its cue's own framing and focus"))
        (program ? clicks.program_reset : clicks.preview_reset) = true;
    // On Preview the button fills 156 to 252, between Reset and Zoom. On Program it takes 414 to
    // 510, to the right of Zoom, which ends at 330.
    const float focus_x = program ? 414 : 156;
    if (caption_button("◎ Focus only", program ? "program_focus_only" : "preview_focus_only", caption, focus_x,
                       focus_x + 96, state.focus_only,
                       program ? "On: a click on Program racks the focus to that spot and leaves the view. Shift+click "
                                 "does it once."
                               : "On: a click on Preview or Program sets the focus at that spot and leaves the "
                                 "framing. Shift+click does it once."))
        clicks.toggle_focus_only = true;
    // Both monitors' buttons set the same flag, since there is one zoom setting for the two of
    // them.
    if (caption_button("⊕ Zoom", program ? "program_zoom_on" : "preview_zoom_on", caption, 258, 330, state.zoom_on,
                       zoom_hover))
        clicks.toggle_zoom = true;
}

}  // namespace app
