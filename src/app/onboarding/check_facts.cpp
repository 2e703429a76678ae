#include "app/onboarding/onboarding.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/onboarding/onboarding_desk.h"
#include "obs/plugin_commands.h"
#include "obs/profile_parameters.h"

#include <cctype>
#include <charconv>

namespace app {

void keep_check_facts(Onboarding& state, const obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    auto& facts = state.check_facts;
    // The recording folder outlives a connection's facts: it may come before the connection is told.
    if (auto e = std::get_if<ui_event::RecordDirectory>(&event)) state.record_directory = e->folder;
    if (auto e = std::get_if<ui_event::SceneAssignment>(&event)) facts.scene_assignment = *e;
    else if (auto e = std::get_if<ui_event::SceneCollectionChanged>(&event)) facts.other_collection = e->name;
    else if (auto e = std::get_if<ui_event::RecordingSetup>(&event)) facts.recording_setup = *e;
    else if (auto e = std::get_if<ui_event::ProjectorsOnTop>(&event)) facts.projectors_on_top = e->enabled;
    else if (auto e = std::get_if<ui_event::CompanionConfig>(&event)) facts.companion_config = *e;
    else if (auto e = std::get_if<ui_event::OutputSettings>(&event)) facts.output_settings = *e;
    else if (auto e = std::get_if<ui_event::BrowserProbeResult>(&event)) {
        facts.render_probe_result = *e;
        facts.render_probe_running = false;
    }
}

std::uint32_t landscape_kbps(const obs::ui_event::OutputSettings& settings) {
    if (settings.mode && !settings.mode->empty()) {
        std::string mode = *settings.mode;
        for (auto& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (mode != "simple") return 0;
    }
    return obs::parse_setting_number(settings.video_bitrate).value_or(0);
}

}  // namespace app

// What onboarding keeps of the OBS connection as it comes and goes: Quick Status's facts of the
// last OBS, and the render check run against each new one.
void app::OnboardingDesk::obs_connection_lost() {
    onboarding_state().check_facts = {};
    self_test_connection_lost();
}

void app::OnboardingDesk::check_render_after_connect() {
    auto* handle = context_.obs_control().handle();
    if (!handle) return;
    onboarding_state().render_probe_started = true;
    auto& kept = onboarding_state().check_facts;
    kept.render_probe_running = true;
    kept.render_probe_result.reset();
    obs::clear_render_probe_then_check(*handle);
}
