// Edit › Undo in the App: the Edit menu's item and Ctrl+Z raise the frame's request before the
// top bar is drawn; the cue desk carries it out after the bar.
#include "app/app.h"
#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/widgets.h"

#include <imgui.h>

bool App::cue_undo_ready() const { return cues_->cue_undo_ready(); }

void App::decide_cue_undo() {
    frame_undo_requested_ = false;
    if (!cue_undo_ready() || !app::build_rules(cues_->hooks())) return;
    // A text field with the keyboard keeps Ctrl+Z for itself.
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantTextInput || ImGui::IsAnyItemActive() || app::ui::modal_dialog_up()) return;
    if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z), false)) frame_undo_requested_ = true;
}

void App::edit_menu() {
    const auto& step = cues_->cue_undo;
    const app::Cue* cue = step ? cues_->find_cue(step->cue_id) : nullptr;
    const auto item = app::cue_undo_item(cue ? std::optional<std::string>(cue->name) : std::nullopt,
                                         step ? step->note : std::string(), app::build_rules(cues_->hooks()));
    ImGui::Dummy(ImVec2(220, 0));
    bool clicked = ImGui::MenuItem(item.label.c_str(), "Ctrl+Z", false, item.enabled);
    app::ui::record_drawn_item({"menu item", item.label, item.enabled, item.hover});
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", item.hover.c_str());
    if (item.enabled && app::ui::recorded_press(item.label)) clicked = true;
    if (clicked) {
        request_cue_undo();
        ImGui::CloseCurrentPopup();
    }
}

void App::carry_out_cue_undo() {
    if (!std::exchange(frame_undo_requested_, false)) return;
    cues_->carry_out_cue_undo();
}
