#include "app/pictures/picture_overlay_frame.h"

#include "app/ui/pip_tab.h"
#include "app/ui/pip_tool_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace app::ui {
namespace {

bool pointer_within(const ScreenRect& r, ImVec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// Escape is the overlay's while no widget takes keys: a field being typed in, or a pop-up, has it.
bool escape_for_overlay() {
    if (!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || ImGui::GetActiveID() != 0) return false;
    return !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

// The box editor's tools on the line under the monitor: the selected box's place, crop and mask
// are changed over the picture itself, so their choice sits beside it. A banner asked for selects
// that band's shot, as a click on its tile does.
void monitor_tool_line(PipPicture& picture, const ScreenRect& line, PictureOverlayCall& call) {
    if (!picture.selected_item() || line.w < 40 || line.h < 8) return;
    const ImVec2 back = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(line.x + 4, line.y));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 0));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoBackground;
    std::optional<std::pair<std::size_t, std::size_t>> banner;
    if (ImGui::BeginChild("monitor_tools", ImVec2(line.w - 8, line.h), false, flags))
        pip_tool_bar(picture, pip_tool_bar_facts(picture, true), banner);
    ImGui::EndChild();
    ImGui::PopStyleVar(3);
    ImGui::SetCursorScreenPos(back);
    if (banner && call.select) call.select(banner->first, banner->second);
}

}  // namespace

void picture_editor_overlay(ShowModel& show, PipDesk& desk, PictureOverlayMemory& memory, PictureOverlayCall& call) {
    // 1. In step with Build's selection.
    sync_overlay_to_selection(show, desk, memory, call.rebuild);
    // 2. The boxes over the picture.
    std::vector<ScreenRect> boxes;
    if (desk.picture && !desk.picture->items.empty())
        boxes = pip_editor_panel(desk, show, call.picture, call.now).drawn_boxes;
    if (desk.picture && call.tools) monitor_tool_line(*desk.picture, *call.tools, call);
    // 3. A click beside every box, or Escape, drops the selection (a draft keeps its box).
    const ImGuiIO& io = ImGui::GetIO();
    const bool something = show.selection().is_shot() || desk.picture.has_value();
    const bool over_picture = pointer_within(call.picture, io.MousePos) &&
                              ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem |
                                                     ImGuiHoveredFlags_ChildWindows);
    const bool missed = io.MouseClicked[ImGuiMouseButton_Left] && over_picture && !call.click_taken &&
                        click_misses_boxes(boxes, io.MousePos.x, io.MousePos.y);
    const bool escape = !show.pending_pick() && escape_for_overlay();
    if (something && !show.shot_draft() && (missed || escape)) {
        deselect_overlay(show, desk, memory);
        if (call.clear_further) call.clear_further();
    }
    // 4. The selected shot's key as this frame leaves it.
    memory.signature = selected_geometry_key(show);
    // 5. A box picked here becomes Build's selection.
    if (const auto pick = overlay_reverse_pick(show, desk)) {
        const auto id = show.layers[pick->first].shots[pick->second].id;
        if (call.select) call.select(pick->first, pick->second);
        else show.select_shot(pick->first, pick->second);
        memory.edited_shot = id;
        memory.signature = selected_geometry_key(show);
    }
}

}  // namespace app::ui
