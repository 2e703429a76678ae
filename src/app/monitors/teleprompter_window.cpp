// The "Teleprompter" window: the script and how it rolls, and the broadcast that publishes it as
// the NDI source "Korvane Teleprompter". The rolling text itself is drawn by the output only.
#include "app/monitors/monitor_windows.h"

#include "app/ui/embedded_widgets.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::monitor_window {

void stop_broadcasting(MonitorWindows& windows) { windows.prompter_output.reset(); }

void teleprompter_content(MonitorWindows& windows, const std::optional<std::string>& ndi_unavailable) {
    auto& state = *windows.prompter_state;
    const bool broadcasting = windows.prompter_output != nullptr;
    bool start = false, stop = false;
    {
        // Held while the controls draw: the output sees every change at its next frame.
        std::lock_guard hold(state.lock);
        // Why it can't broadcast is read whole, in a window narrower than the reason.
        ImGui::PushTextWrapPos(0.0f);
        if (ndi_unavailable) ui::text(fmt::format("NDI unavailable: {}", *ndi_unavailable), colors::rgb(0xdc5050));
        ImGui::PopTextWrapPos();
        ui::label("Script:");
        const float rows = ImGui::GetTextLineHeight() * 10 + ImGui::GetStyle().FramePadding.y * 2;
        ImGui::BeginChild("teleprompter_script", ImVec2(0, std::min(rows + 4, 240.0f)));
        ui::text_area("Script:", state.text, ImVec2(-1, rows));
        ImGui::EndChild();
        ImGui::Dummy(ImVec2(0, 8));
        ui::slider_float("Scroll speed (px/sec)", state.scroll_speed, 10, 400, "%.0f");
        ui::slider_float("Font size", state.font_size, 24, 160, "%.0f");
        ui::checkbox("Mirror (for teleprompter glass)", state.mirror);
        ImGui::Dummy(ImVec2(0, 8));
        // The frame size is fixed while a broadcast runs.
        std::uint8_t orientation = state.landscape ? 1 : 0;
        if (ui::orientation_row(orientation, !broadcasting)) state.landscape = orientation == 1;
        if (broadcasting && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("Stop broadcasting to change orientation");
        ImGui::Dummy(ImVec2(0, 8));
        if (ui::button(state.scrolling ? "⏸ Pause" : "▶ Play")) state.scrolling = !state.scrolling;
        ImGui::SameLine();
        if (ui::button("⏮ Restart")) state.restart = true;
        ImGui::Dummy(ImVec2(0, 12));
        ui::separator(6);
        if (!broadcasting) start = ui::button("📡 Start Broadcasting");
        else stop = ui::button("⏹ Stop Broadcasting");
        if (broadcasting)
            ui::label(fmt::format("Broadcasting as \"{}\" — view it in NDI Multiview or any NDI receiver app on the "
                                  "same network.",
                                  teleprompter_source));
        ImGui::PushTextWrapPos(0.0f);
        if (windows.prompter_stopped) ui::text(*windows.prompter_stopped, colors::rgb(0xdc5050));
        ImGui::PopTextWrapPos();
    }
    // Started and stopped with the lock let go: the output's thread takes it for every frame, and
    // stopping waits for that thread.
    if (stop) stop_broadcasting(windows);
    // Without NDI a broadcast would end at once and say nothing: it isn't started, and the window
    // says why.
    if (start && ndi_unavailable) {
        windows.prompter_stopped = fmt::format("Can't broadcast: NDI unavailable: {}", *ndi_unavailable);
        start = false;
    }
    if (start) {
        bool landscape = false;
        {
            std::lock_guard hold(state.lock);
            landscape = state.landscape;
        }
        auto renderer = ndi::PrompterRenderer::make(windows.prompter_state, landscape ? 1920 : 1080,
                                                    landscape ? 1080 : 1920);
        if (!renderer) {
            windows.prompter_stopped = fmt::format("Teleprompter output stopped: {}", renderer.error());
        } else {
            windows.prompter_stopped.reset();
            windows.prompter_output = ndi::ndi_output::start(teleprompter_source, std::move(*renderer));
        }
    }
}

}  // namespace app::monitor_window
