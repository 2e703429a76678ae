/*
 * Draws the "Machine ▾" popup and records the user's choices as flags in the caller's
 * MachineMenuModel. machine_menu draws the body and returns whether to close; machine_menu_button
 * owns the popup and does the closing. Forgetting the history takes two clicks, with `armed`
 * carrying the first one over to later frames.
 */
#include "app/onboarding/machine_menu.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

bool machine_menu(MachineMenuModel& model) {
    bool close = false;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 260);
    constexpr auto small = fonts::TextStyle::Small;
    ui::text("Busy background apps", std::nullopt, small);
    if (!model.busy) ui::weak_text("Measuring…", small);
    else if (model.busy->apps.empty()) ui::weak_text("Nothing else is using much CPU.", small);
    else
        for (const auto& [name, share] : model.busy->apps) ui::text(fmt::format("{}  {:.0f}%", name, share), std::nullopt, small);
    if (model.busy && model.busy->browsers_left_out)
        ui::weak_text("Browsers aren't listed — the guest director page runs in one.", small);
    ui::separator(6);
    // The count is tested first, so the button is not drawn at all when no stream is left out.
    if (model.left_out > 0 &&
        ui::button(fmt::format("Count {} left-out stream{} again", model.left_out, model.left_out == 1 ? "" : "s"), true,
                   "Streams left out with \"Don't count this stream\" under a warning.")) {
        model.count_again = true;
        close = true;
    }
    if (model.history == 0) {
        ui::weak_text("No stream history yet.");
    } else if (!model.armed) {
        // This click only arms. The confirming button sits in the other branch and first appears
        // on the next frame, so one click cannot do both.
        if (ui::button(fmt::format("Forget stream history ({} {})…", model.history, model.history == 1 ? "stream" : "streams"),
                       true, "For after a hardware or setup change, when earlier streams no longer describe this machine."))
            model.armed = true;
    } else {
        // Filled amber, so the second click is plainly the one that forgets.
        const ImVec4 amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1);
        ImGui::PushStyleColor(ImGuiCol_Button, amber);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(245 / 255.0f, 180 / 255.0f, 60 / 255.0f, 1));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(200 / 255.0f, 135 / 255.0f, 25 / 255.0f, 1));
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(17 / 255.0f, 17 / 255.0f, 27 / 255.0f, 1));
        const bool confirmed = ui::button("Confirm — can't be undone");
        // Must match the four pushes above, and comes before the result is used so that the
        // colours are restored on either path.
        ImGui::PopStyleColor(4);
        if (confirmed) {
            model.forget = true;
            model.armed = false;
            close = true;
        }
    }
    ImGui::PopTextWrapPos();
    return close;
}

void machine_menu_button(MachineMenuModel& model) {
    if (ui::button("Machine ▾")) ImGui::OpenPopup("machine_menu");
    // The name must equal the one given to OpenPopup. EndPopup belongs only to a BeginPopup that
    // returned true, and CloseCurrentPopup has to be called between the two.
    if (ImGui::BeginPopup("machine_menu")) {
        if (machine_menu(model)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    } else {
        // Runs on each frame with the menu closed, so clicking away after the first step means
        // starting again.
        model.armed = false;
    }
}

}  // namespace app
