// The window's body for one frame: the model brought up to date, Enter and the arrow keys, the
// toolbar, and the strip of filter bar, list pane and detail pane.
#include "app/bulk_media/bulk_window.h"

#include "library/path_keys.h"

#include <imgui.h>

#include <algorithm>

namespace bulk_media_window {

namespace {

void bulk_keys(BulkMediaWindow& w) {
    if (ImGui::GetIO().WantTextInput || w.visible.empty()) return;
    auto pressed = [](ImGuiKey key, bool repeat) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeat); };
    if (pressed(ImGuiKey_Enter, false) || pressed(ImGuiKey_KeyPadEnter, false)) {
        if (w.selected) w.focus_name = true;
        return;
    }
    const bool down = pressed(ImGuiKey_DownArrow, true), up = pressed(ImGuiKey_UpArrow, true);
    if (!down && !up) return;
    std::optional<std::size_t> at;
    if (w.selected)
        for (std::size_t i = 0; i < w.visible.size(); ++i)
            if (library::same_path(w.entries[w.visible[i]].path, *w.selected)) at = i;
    std::size_t next = 0;
    if (at) next = down ? std::min(*at + 1, w.visible.size() - 1) : (*at == 0 ? 0 : *at - 1);
    w.select(w.entries[w.visible[next]].path);
    w.scroll_to_row = next;
}

}  // namespace

std::vector<BulkAction> show(BulkMediaWindow& w, BulkHost& host) {
    std::vector<BulkAction> out = std::exchange(w.actions, {});
    w.refresh_model();
    bulk_keys(w);
    toolbar(w.filter.search, w.view, w.actions);
    w.refresh_model();  // a search typed in this frame lists at once
    ImGui::Dummy(ImVec2(0, 4));
    const float room = ImGui::GetContentRegionAvail().x, spacing = ImGui::GetStyle().ItemSpacing.x;
    const float list_width = std::max(320.0f, room - 200 - 292 - spacing * 2);
    const float height = ImGui::GetContentRegionAvail().y;
    if (ImGui::BeginChild("bulk_filter_cell", ImVec2(200, height))) filter_bar(w);
    ImGui::EndChild();
    ImGui::SameLine();
    if (ImGui::BeginChild("bulk_list_cell", ImVec2(list_width, height), false, ImGuiWindowFlags_NoScrollbar)) list_pane(w, host);
    ImGui::EndChild();
    ImGui::SameLine();
    if (ImGui::BeginChild("bulk_detail_cell", ImVec2(292, height), true)) detail_cell(w, host);
    ImGui::EndChild();
    for (auto& action : w.actions) out.push_back(std::move(action));
    w.actions.clear();
    return out;
}

}  // namespace bulk_media_window
