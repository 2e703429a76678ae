/*
 * Turns a click on the Edit menu's item or Ctrl+Z into a single flag, and hands that to the cue
 * desk later in the frame. The flag is cleared at the start of each decision, so the calls must
 * run in the order decide, menu, carry out; a click raised before the decision would be lost.
 */
#include "app/cues/cue_undo_desk.h"

#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <utility>

namespace app {

void CueUndoDesk::decide_cue_undo() {
    frame_undo_requested_ = false;
    if (!cues_.cue_undo_ready() || !build_rules(cues_.hooks())) return;
    // A text field with the keyboard keeps Ctrl+Z for itself.
    const ImGuiIO& io = ImGui::GetIO();
    // Any active item blocks the shortcut, not only a text field, so a drag in progress is not
    // interrupted by an undo.
    if (io.WantTextInput || ImGui::IsAnyItemActive() || ui::modal_dialog_up()) return;
    if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Z), false)) frame_undo_requested_ = true;
}

void CueUndoDesk::edit_menu() {
    const auto& step = cues_.cue_undo();
    const Cue* cue = step ? cues_.find_cue(step->cue_id) : nullptr;
    const auto item = cue_undo_item(cue ? std::optional<std::string>(cue->name) : std::nullopt,
                                    step ? step->note : std::string(), build_rules(cues_.hooks()));
    ImGui::Dummy(ImVec2(220, 0));
    bool clicked = ImGui::MenuItem(item.label.c_str(), "Ctrl+Z", false, item.enabled);
    ui::record_drawn_item({"menu item", item.label, item.enabled, item.hover});
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", item.hover.c_str());
    if (item.enabled && ui::recorded_press(item.label)) clicked = true;
    if (clicked) {
        request_cue_undo();
        ImGui::CloseCurrentPopup();
    }
}

// The exchange lowers the flag before the undo runs, so one request gives one undo.
void CueUndoDesk::carry_out_cue_undo() {
    if (!std::exchange(frame_undo_requested_, false)) return;
    cues_.carry_out_cue_undo();
}

}  // namespace app
