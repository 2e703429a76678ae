/*
 * Draws the checkbox and slider that edit one seconds value, where 0 or less means no auto-hide,
 * and keeps its last positive value in ImGui's state storage.
 */
#include "app/ui/lower_third_hold.h"

#include "app/ui/value_widgets.h"

#include <imgui.h>

namespace app::ui {

float seconds_after_keep(float remembered, float secs) {
    if (remembered > 0) return remembered;
    if (secs > 0) return secs;
    return 3.0f;
}

void lower_third_seconds_ui(float& secs, const std::string& id_source) {
    ImGui::PushID(id_source.c_str());
    ImGuiStorage* memory = ImGui::GetStateStorage();
    const ImGuiID remembered_id = ImGui::GetID("lower_third_prev_secs");
    // Stored on each draw before the checkbox can set `secs` to 0; afterwards the old time would
    // be gone.
    if (secs > 0) memory->SetFloat(remembered_id, secs);
    bool keep = secs <= 0;
    if (checkbox("Keep on screen##lower_third_keep", keep,
                 "Leaves this name graphic up until it is cleared, instead of hiding itself after a few seconds."))
        secs = keep ? 0.0f : seconds_after_keep(memory->GetFloat(remembered_id, 0.0f), secs);
    // Tested after the checkbox, so a change there enables or greys the slider in the same frame.
    // Dragging the slider to 0 leaves `secs` at 0, as ticking the box does.
    ImGui::BeginDisabled(secs <= 0);
    label("Auto-hide after (s):");
    same_line();
    float shown = secs > 0 ? secs : 0.0f;
    if (slider_float("##lower_third_secs", shown, 0, 15, "%.1f",
                     "How long this name graphic stays up after being staged/taken before it hides itself — "
                     "independent of any layer's 🔁 Auto-advance.",
                     140) &&
        secs > 0)
        secs = shown;
    ImGui::EndDisabled();
    ImGui::PopID();
}

}  // namespace app::ui
