// The "🔊 Live Audio Sources" window: opened by the rows panel's request, its list
// built each frame from what Preview and Program stage, its Solo, Cue and Restore All applied
// through the audio desk's OBS port. What its Solo muted is watched while the window is closed
// too: a soloed-away source that a TAKE puts on air is still muted, and the operator is told.
#include "app/audio/audio_desk.h"
#include "app/desk_context.h"

#include "app/audio/live_audio_panel.h"
#include "app/audio/live_audio_sources.h"
#include "app/show/show_model.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

void app::AudioDesk::live_audio_sources() {
    if (!live_audio_hold_) live_audio_hold_ = std::make_shared<app::LiveAudioHold>();
    auto& hold = *live_audio_hold_;
    // One line for all that a TAKE put on air muted: the status line shows only the newest.
    if (const auto muted = app::live_audio_hold_upkeep(*model_, hold); !muted.empty()) {
        std::string names;
        for (const auto& name : muted) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", name);
        const bool one = muted.size() == 1;
        context_->set_status(fmt::format("{} {} on air muted: a Solo in Live Audio Sources muted {}. \"🔊 Restore All\" there "
                               "unmutes {}.",
                               names, one ? "is" : "are", one ? "it" : "them", one ? "it" : "them"),
                   true);
    }
    if (!hooks_->live_audio_sources_open()) return;

    bool still_open = true;
    app::ui::note_window("🔊 Live Audio Sources");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f, viewport->WorkPos.y + 120),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0));
    ImGui::SetNextWindowSize(ImVec2(560, 0), ImGuiCond_Always);
    if (ImGui::Begin("🔊 Live Audio Sources###live_audio_sources", &still_open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        // The control surface's mute lights follow what was applied.
        if (app::ui::live_audio_sources_body(*model_, *obs_, hold)) resolve_audio_channels();
    }
    ImGui::End();
    if (!still_open) hooks_->close_live_audio_sources();
}
