/*
 * Writes the operator's hints on adding media: a one-line drop hint with a hover text, and a
 * longer list of ways in that ends with a button. Both draw at the current ImGui position, so they
 * must be called while a window is being built.
 */
#include "app/library/library_ways_in.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

constexpr const char* drop_hover =
    "Drop files or a folder onto the window. They are copied into this show's Media Library, and into Bulk "
    "Media's Video, Pictures or Audio; your originals stay where they are.";

}  // namespace

void library_drop_hint() {
    ui::text("⬇ Drop files to add", ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], fonts::TextStyle::Body, drop_hover);
}

bool library_ways_in(const std::string& folder) {
    ImGui::Dummy(ImVec2(0, 8));
    // Zero wraps at the window's right edge. The matching pop below must stay, or the wrapping
    // would carry on into whatever is drawn next.
    ImGui::PushTextWrapPos(0);
    ui::text("To add pictures, video or sound:");
    ui::weak_text("• Drop files or a folder onto this window: they are copied in here (and into Bulk Media).");
    ui::weak_text("• In a shot, 📂 Browse… for a file, then 📥 copies it in here.");
    ui::weak_text("• Bulk Media holds your whole archive: ➕ Add files… there, tick them, then ⬇ Copy to this show.");
    ui::weak_text(fmt::format("• Files put into {} outside Korvane show after 🔄 Rescan.", folder));
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 4));
    // True only in the frame the button is pressed; opening the window is left to the caller.
    return ui::button("📦 Open Bulk Media…", true, "Browse your whole media archive, add files to it, and copy what this "
                                                  "show needs into its Media Library.");
}

}  // namespace app
