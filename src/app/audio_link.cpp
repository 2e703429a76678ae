// The audio desk in the App: made with the staging desk, run once per frame after the event
// pump, and its Audio Out panel drawn in the central panel in the height the layout leaves it. The
// Audio Out tab that will host the panel comes later; until then a plain "Audio Out" panel holds it.
#include "app/app.h"
#include "app/audio/audio_desk.h"
#include "app/staging/staging_desk.h"

#include "app/audio/audio_panels.h"
#include "app/monitors/bus_meters.h"
#include "app/monitors/monitor_feeds.h"
#include "app/ui/widgets.h"
#include "obs/obs_handle.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

void App::start_audio() {
    using namespace app;
    if (!services_.audio_obs) {
        if (auto* handle = services_.obs->handle())
            services_.audio_obs = audio_obs_on_handle(*handle);
        else
            services_.audio_obs = audio_obs_not_available();
    }
    audio_ = std::make_unique<AudioDesk>(*show_, *staging_, *services_.audio_obs, [this] { return services_.now(); });
}

void App::audio_upkeep() {
    app::AudioFrameFacts facts{mode_ == app::AppMode::Build, settings_.midi_enabled};
    facts.guests.guest_of = [view = guest_view()](const app::Shot& shot) { return app::guest_stream_of_shot(view, shot); };
    facts.guests.room_has_guests = !guest_room_.room_guest_ids.empty();
    audio_->frame(facts);
    // The slots are bound for this frame: the surface's moves apply to them.
    midi_upkeep();
}

float App::draw_audio_out(float width, float height) {
    app::ui::AudioOutFacts facts;
    facts.layer_mode = mode_ == app::AppMode::Build;
    facts.decay = settings_.meter_decay_rate;
    std::tie(facts.program_title, facts.preview_title) = monitor_bus_labels();
    facts.buses = app::bus_meters(*this);
    auto& speaker = monitors().monitor_audio();
    facts.monitor_playing = speaker.is_playing(std::chrono::steady_clock::now());
    facts.monitor_error = speaker.last_error();
    // The head row names the panel: "Audio Out" beside the bus chips.
    const float top = ImGui::GetCursorScreenPos().y;
    app::ui::separator(6.0f);
    const ImVec2 anchor = ImGui::GetCursorScreenPos();
    const float above = anchor.y - top;
    float wanted = 0;
    ImGui::BeginChild("audio_out", ImVec2(std::max(width, 120.0f), std::max(height - above, 60.0f)), false, ImGuiWindowFlags_NoScrollbar);
    if (app::ui::audio_out_panel(*audio_, facts, &wanted)) staging_->sync_audio_monitoring();
    ImGui::EndChild();
    app::ui::audio_windows(*audio_, !facts.compact, anchor);
    return above + wanted;
}
