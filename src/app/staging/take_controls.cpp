/*
 * Draws the prompt for a TAKE held back by unfilled parts, anew on each frame while the desk's
 * take state has a pending list. The list becomes text lines, and the buttons only call back into
 * the desk, which owns the pending state; nothing is remembered here between frames.
 */
#include "app/staging/take_controls.h"

#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

std::vector<PromptLine> unfilled_prompt_body(const std::vector<UnfilledPart>& parts) {
    std::vector<PromptLine> lines;
    for (const auto& part : parts) {
        if (part.is_camera)
            lines.push_back({"⚠ " + part.name + ": no camera chosen", "Choose it in its Properties (Camera) or Feeds"});
        else
            lines.push_back({"⚠ " + part.name + ": no guest in it",
                             "Admit the guest, then put them in it (Live guests, or its Properties)"});
    }
    return lines;
}

void draw_unfilled_prompt(StagingDesk& desk) {
    if (!desk.take_state().pending_unfilled) return;
    // The list handed to prompt_take_without is therefore exactly the one drawn in this frame.
    const auto shown = *desk.take_state().pending_unfilled;  // the frame works on a copy
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("⚠ Not filled yet", &open)) {
        for (const auto& line : unfilled_prompt_body(shown)) ui::text(line.text, std::nullopt, fonts::TextStyle::Body, line.hover.c_str());
        ImGui::Dummy(ImVec2(0, 8));
        if (ui::button("⏺ TAKE without them", true,
                       "They are left out of the picture. Filled later, their cue comes back to Preview with them, to "
                       "TAKE. TAKE again (a Stream Deck, MIDI) does the same."))
            desk.prompt_take_without(shown);
        ImGui::SameLine();
        if (ui::button("Cancel")) desk.prompt_cancel();
    }
    // ImGui wants End after every Begin, even when Begin returned false for a collapsed window, so
    // this stays outside the if.
    ImGui::End();
    // ImGui clears open when the window's own close button is pressed, which counts as Cancel.
    if (!open) desk.prompt_cancel();
}

}  // namespace app
