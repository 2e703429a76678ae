// The on-air banner at the left of the status row: the stream and recording clocks, the replay
// buffer's arming, the time since the last TAKE, an OBS that has gone quiet and what an OBS that
// ended on air took with it.
#include "app/going_live/going_live_desk.h"

#include "app/app_state.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/going_live/on_air_banner.h"
#include "app/desk_hooks/outputs_cut.h"
#include "app/desk_hooks/main_windows_port.h"
#include "app/desk_hooks/onboarding_facts.h"
#include "app/desk_hooks/staging_port.h"
#include "app/status_line.h"
#include "app/ui/text_fit.h"
#include "settings/app_settings.h"

namespace app {

bool GoingLiveDesk::draw_on_air_banner() {
    const auto& view = hooks_->obs_view();
    BannerFacts facts;
    facts.streaming = view.streaming;
    facts.stream_reconnecting = live_.stream_reconnecting;
    facts.stream_secs = live_.stream_secs;
    facts.recording = view.recording;
    facts.recording_paused = live_.record_paused;
    facts.recording_secs = live_.record_secs;
    facts.replay_buffer_active = live_.replay_buffer_running;
    const auto seconds_since = [&](Clock::time_point then) {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now() - then).count());
    };
    if (const auto& taken = staging_.take_state().last_take_at) facts.since_take_secs = seconds_since(*taken);
    if (live_.replay_buffer_started) facts.since_replay_started_secs = seconds_since(*live_.replay_buffer_started);
    facts.replay_buffer_secs = live_.replay_buffer_secs;
    if (context_.obs_control().is_connected() && view.not_answering_since)
        facts.obs_silent_secs =
            static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now() - *view.not_answering_since).count());
    if (live_.outputs_cut)
        if (auto cut = outputs_cut_banner(*live_.outputs_cut)) facts.outputs_cut = std::pair{cut->text, cut->hover};
    const auto* onboarding = hooks_->onboarding_if_made();
    if (const auto folder = onboarding ? onboarding->record_directory : std::nullopt; folder && !folder->empty())
        facts.record_folder = display_path(*folder, settings().mask_private_info && !main_windows_.windows().paths_revealed,
                                           home_dir_text());
    return ::app::draw_on_air_banner(on_air_banner(facts));
}

}  // namespace app
