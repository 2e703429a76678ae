#include "app/ui/show_control_column.h"

#include "app/app.h"
#include "app/cues/cue_desk.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

namespace {

ImVec4 column_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

bool outlined_button(const char* label, bool enabled, const char* hover, ImVec4 outline,
                     std::optional<ImVec4> fill = std::nullopt) {
    if (fill) ImGui::PushStyleColor(ImGuiCol_Button, *fill);
    ImGui::PushStyleColor(ImGuiCol_Border, outline);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool pressed = ui::button(label, enabled, hover, ImVec2(150, 34));
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(fill ? 2 : 1);
    return pressed;
}

}  // namespace

void draw_stream_button(App& app) {
    if (app.obs_view().streaming) {
        if (pulsing_button("⏹ Stop Stream", {150, 48, 48}, {235, 80, 80}))
            app.stop_stream();
    } else if (app.going_live().stream_requested_at) {
        outlined_button("⏳ Starting…", false, "Waiting for OBS to go live.", column_rgb(100, 100, 100));
    } else if (outlined_button("🔴 Start Stream", true,
                               "Streams to the ▭ destination switched on in Monitors > Preflight Checklist > Streaming, or "
                               "with OBS's own stream settings when there is none.",
                               column_rgb(100, 100, 100))) {
        app.start_stream();
    }
    app.note_anchor("stream_buttons");
}

void draw_swap_key(App& app) {
    const bool enabled = app.cues().swap_target().has_value();
    const char* hover = enabled ? "Swap: Preview shows the cue on air with its full-screen picture and its PiP traded "
                                  "places. TAKE puts it on air; press again to go back. Their names are left off while "
                                  "swapped. (MIDI: Cycle)"
                                : "Swap: for a cue whose picture is one part full screen and one in a corner (a PiP), or "
                                  "a main and a side.";
    ImGui::PushStyleColor(ImGuiCol_Button, column_rgb(60, 110, 190));
    const bool pressed = ui::button("⇄ Swap", enabled, hover, ImVec2(0, 28));
    ImGui::PopStyleColor();
    if (pressed) app.cues().swap_in_preview();
}

}  // namespace app
