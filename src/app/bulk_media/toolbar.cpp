// The toolbar: the name search, List or Tiles, the drop hint and "➕ Add files…".
#include "app/bulk_media/bulk_window.h"

#include "app/ui/widgets.h"

#include <imgui.h>

namespace bulk_media_window {

// Draws the row above the panes and writes the search text and the chosen view straight into the
// caller's variables, while adding files is only queued as an action. show passes in the window's
// own fields and refreshes the model right after this call, so a changed search takes effect in
// the same frame.
void toolbar(std::string& search, BulkView& view, std::vector<BulkAction>& actions) {
    ImGui::PushID("bulk_toolbar");
    app::ui::text_field("bulk_search", search, 220, "🔍 Search names…");
    if (!search.empty()) {
        ImGui::SameLine();
        if (app::ui::button("✕##clear_search", true, "Clear the search")) search.clear();
    }
    ImGui::SameLine(0, 8);
    if (app::ui::selectable("☰ List", std::nullopt, view == BulkView::List)) view = BulkView::List;
    ImGui::SameLine();
    if (app::ui::selectable("▦ Tiles", std::nullopt, view == BulkView::Tiles)) view = BulkView::Tiles;
    ImGui::SameLine(0, 8);
    app::ui::text("⬇ Drop files anywhere to add", ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled), fonts::TextStyle::Body,
                  "Drop files or a folder from your file manager. They are copied into Video, Pictures or Audio in "
                  "this folder; your originals stay where they are.");
    const char* add = "➕ Add files…";
    const float width = ImGui::CalcTextSize(add).x + ImGui::GetStyle().FramePadding.x * 2;
    // Puts the button at the right edge; its width is the text plus the frame padding on both
    // sides.
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    if (app::ui::button(add, true,
                        "Copies the files into this folder's Video, Pictures or Audio folder; your originals stay where they are."))
        actions.push_back(bulk_action::AddFiles{});
    ImGui::PopID();
}

}  // namespace bulk_media_window
