#include "app/onboarding/machine_menu.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

bool machine_menu(MachineMenuModel& model) {
    bool close = false;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 260);
    ui::text("Busy background apps");
    if (!model.busy) ui::weak_text("Measuring…");
    else if (model.busy->apps.empty()) ui::weak_text("Nothing else is using much CPU.");
    else
        for (const auto& [name, share] : model.busy->apps) ui::text(fmt::format("{}  {:.0f}%", name, share));
    if (model.busy && model.busy->browsers_left_out)
        ui::weak_text("Browsers aren't listed — the guest director page runs in one.");
    ui::separator(6);
    if (model.left_out > 0 &&
        ui::button(fmt::format("Count {} left-out stream{} again", model.left_out, model.left_out == 1 ? "" : "s"), true,
                   "Streams left out with \"Don't count this stream\" under a warning.")) {
        model.count_again = true;
        close = true;
    }
    if (model.history == 0) {
        ui::weak_text("No stream history yet.");
    } else if (!model.armed) {
        if (ui::button(fmt::format("Forget stream history ({} {})…", model.history, model.history == 1 ? "stream" : "streams"),
                       true, "For after a hardware or setup change, when earlier streams no longer describe this machine."))
            model.armed = true;
    } else {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1));
        const bool confirmed = ui::button("Confirm — can't be undone");
        ImGui::PopStyleColor();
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
    if (ImGui::BeginPopup("machine_menu")) {
        if (machine_menu(model)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    } else {
        model.armed = false;
    }
}

}  // namespace app
