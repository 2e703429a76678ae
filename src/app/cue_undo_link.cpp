// Edit › Undo in the App: the Edit menu's item and Ctrl+Z raise the frame's request before the
// top bar is drawn; the cue desk carries it out after the bar.
#include "app/app.h"
#include "app/cues/cue_desk.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/widgets.h"

#include <imgui.h>

bool App::cue_undo_ready() const { return cues_->cue_undo_ready(); }

void App::decide_cue_undo() {
    frame_undo_requested_ = false;
    if (!cue_undo_ready() || mode_ != app::AppMode::Build) return;
    // A text field with the keyboard keeps Ctrl+Z for itself.
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || ImGui::IsAnyItemActive() || app::ui::modal_dialog_up()) return;
    if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z), false)) frame_undo_requested_ = true;
}

void App::edit_menu() {
    if (app::ui::button("Undo", cue_undo_ready(), "Puts the cue last changed back as it was (Ctrl+Z)")) {
        request_cue_undo();
        ImGui::CloseCurrentPopup();
    }
}

void App::carry_out_cue_undo() {
    if (!std::exchange(frame_undo_requested_, false)) return;
    cues_->carry_out_cue_undo();
}
