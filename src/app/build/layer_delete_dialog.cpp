/*
 * Asks about the pending layer delete on each frame the build state holds one, and hands the
 * answer to the desk as a confirm or a cancel.
 */
#include "app/build/layer_delete_dialog.h"

#include "app/build/build_desk.h"
#include "app/texts.h"
#include "app/ui/show_dialogs.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

void delete_layer_dialog(BuildDesk& build) {
    const auto& pending = build.state().pending_layer_delete;
    if (!pending) return;
    const auto& model = build.model();
    // The pending index is checked against the layers as they are now: index 3 with three layers
    // left is cancelled before anything reads that layer.
    if (*pending >= model.layers.size()) {
        build.cancel_layer_delete();
        return;
    }
    note_window("⚠ Delete Layer?");
    ImGui::SetNextWindowSize(ImVec2(380, 0), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("⚠ Delete Layer?##delete_layer", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::PushTextWrapPos(0);
        // The row's tag ("A1", "Live") where it has one, else its name.
        const auto tag = model.layer_tag(*pending);
        text(fmt::format("{} has something live on Program right now. Deleting it will take that off-air immediately.",
                         tag ? *tag : model.layers[*pending].name_text()));
        ImGui::PopTextWrapPos();
        if (button(texts::cancel)) {
            build.cancel_layer_delete();
        } else {
            ImGui::SameLine();
            if (coloured_button("Delete Anyway", 0xdc5050)) build.confirm_layer_delete();
        }
    }
    // ImGui needs End even when Begin returned false, as for a collapsed window.
    ImGui::End();
    // Closing the window from its title bar counts as Cancel.
    if (!open) build.cancel_layer_delete();
}

}  // namespace app::ui
