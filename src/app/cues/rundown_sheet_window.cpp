/*
 * Draws one frame of the progress window from the caller's counts and reports a cancel request; it
 * stops nothing itself.
 */
#include "app/cues/rundown_sheet_window.h"

#include "app/cues/rundown_sheet_rules.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <imgui.h>

namespace app::ui {

bool rundown_sheet_window(bool writing, std::size_t done, std::size_t total) {
    constexpr float width = 340;
    bool cancel = false;
    if (begin_modal("Rundown sheet", nullptr)) {
        text(sheet_progress_line(writing, done, total));
        ImGui::ProgressBar(sheet_progress_fraction(writing, done, total), ImVec2(width, 0), "");
        // Wraps the note at the bar's width; the pop must match, or later text would wrap there
        // too.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        text("Each cue is put in Preview in turn. What Preview held comes back after.", colors::rgb(0xa6adc8));
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 6));
        // Escape needs its own check against `writing`, apart from the button's.
        cancel = button("Cancel", !writing) || (!writing && modal_key_pressed(ImGuiKey_Escape));
    }
    end_modal();
    return cancel;
}

}  // namespace app::ui
