/*
 * Shows a centred progress window over a backdrop while a rundown sheet is made, and reports
 * whether Cancel was pressed. It keeps no state, so the caller passes the progress on each frame
 * and acts on the answer.
 */
#include "app/ui/rundown_sheet_window.h"

#include "app/cues/rundown_sheet_rules.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <imgui.h>

namespace app::ui {

bool rundown_sheet_window(bool writing, std::size_t done, std::size_t total) {
    constexpr float width = 340;
    modal_backdrop();
    note_window("Rundown sheet");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Placed by its middle on every frame, so it stays centred when its automatic size changes.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowFocus();
    bool cancel = false;
    if (ImGui::Begin("Rundown sheet", nullptr,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize)) {
        text(sheet_progress_line(writing, done, total));
        ImGui::ProgressBar(sheet_progress_fraction(writing, done, total), ImVec2(width, 0), "");
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        text("Each cue is put in Preview in turn. What Preview held comes back after.", colors::rgb(0xa6adc8));
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 6));
        // Cancel is disabled once writing has begun, so the answer is then false.
        cancel = button("Cancel", !writing);
    }
    ImGui::End();
    return cancel;
}

}  // namespace app::ui
