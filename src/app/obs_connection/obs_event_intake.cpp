// What the event pump hands this desk of OBS's reports beyond the connection's own: a new or
// changed shot has its pictures asked for, the login of Korvane's own OBS goes into the form,
// the operator's own OBS set-up into the settings, and the faders follow the shots' volumes.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/desk_hooks/audio_port.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "app/show/source_stills.h"
#include "app/show/show_tidying.h"
#include "obs/obs_handle.h"
#include "obs/stills.h"
#include "settings/app_settings.h"

namespace {

// OBS applies new settings at its next video tick: a still taken at once may show the old look.
constexpr std::chrono::milliseconds shot_still_delay{300};
// Pictures held back while scene jobs run are asked for anyway once due this long.
constexpr std::chrono::seconds shot_stills_held_at_most{60};
constexpr std::chrono::milliseconds shot_stills_look_again{100};
constexpr std::chrono::seconds shot_stills_given_up_after{30};

}  // namespace

// A shot made or changed in OBS has its pictures asked for once, when they are due; they come
// back as SourceStill.
void app::ObsConnectionDesk::ask_shot_stills_soon(const ShotId& shot) {
    shot_stills_due_[shot] = ctx_.now() + shot_still_delay;
}

void app::ObsConnectionDesk::shot_stills_upkeep() {
    auto* handle = ctx_.obs_control().handle();
    const auto at = ctx_.now();
    if (shot_stills_due_.empty()) return;
    // While Korvane's scene jobs still make or change shots (a show opening makes hundreds), the
    // pictures wait for them, up to a limit: each would hold one of OBS's request threads and its
    // graphics beside the jobs. Then one task takes them all, a few at a time.
    const bool jobs_running = handle && !handle->scene_job_count()->idle();
    // A task that never reported its end (it was dropped) stops holding the next.
    const bool task_running = shot_stills_running_ && shot_stills_running_->load() &&
                              at - shot_stills_started_ < shot_stills_given_up_after;
    auto held_too_long = [&] {
        for (const auto& [shot, due] : shot_stills_due_)
            if (at - due >= shot_stills_held_at_most) return true;
        return false;
    };
    if (task_running || (jobs_running && !held_too_long())) {
        hooks_.request_repaint_after(shot_stills_look_again);
        return;
    }
    std::vector<obs::SourceStillWanted> wanted;
    for (auto it = shot_stills_due_.begin(); it != shot_stills_due_.end();) {
        if (it->second > at) {
            hooks_.request_repaint_after(std::chrono::duration_cast<std::chrono::milliseconds>(it->second - at));
            ++it;
            continue;
        }
        const app::Shot* shot = show_.shot_by_id(it->first);
        it = shot_stills_due_.erase(it);
        if (!handle || !shot) continue;
        for (auto& still : app::shot_still_inputs(*shot)) wanted.push_back({still.input, still.own_size});
    }
    if (wanted.empty()) return;
    shot_stills_running_ = std::make_shared<std::atomic<bool>>(false);
    shot_stills_started_ = at;
    obs::request_source_stills_round(*handle, std::move(wanted), shot_stills_running_);
}

// The login of Korvane's own OBS goes into the connection form only: its WebSocket settings
// are the place it is kept, never the settings file.
void app::ObsConnectionDesk::remember_obs_login(std::uint16_t port, const std::string& password) {
    obs_.obs_port_text = std::to_string(port);
    obs_.obs_password_text = password;
}

// The operator's own OBS profile and scene collection, as they were before Korvane's were
// switched in: kept in the settings so that they can be found again.
void app::ObsConnectionDesk::remember_user_obs_setup(const obs::ui_event::PreviousObsSetup& setup) {
    if (!setup.previous_profile && !setup.previous_collection) return;
    ctx_.remember_user_obs_setup(setup.previous_profile, setup.previous_collection);
}

// No hardware controller with channel faders is part of this build yet.
void app::ObsConnectionDesk::refresh_channel_levels() {
    audio_.follow_channel_levels(ctx_.mode() == app::AppMode::Build, ctx_.settings().midi_enabled);
}

void app::ObsConnectionDesk::take_obs_login(std::uint16_t port, const std::string& password) {
    remember_obs_login(port, password);
    // A look at OBS's settings begun before this start wrote them would name the old port.
    hooks_.obs_readiness().settings_rewritten();
    readiness_.remembered_port = port;
    readiness_.launch_port.reset();
}

void app::ObsConnectionDesk::scene_change_timed_out() {
    obs_.read_back_owed = true;
    // The outputs never wait for ever on a resync that ran out of time.
    obs_.putting_show_back = false;
    obs_.taking_back_on_air = false;
    if (obs_.answering()) read_back_stagings();
}

void app::ObsConnectionDesk::take_adopted_cameras(const std::vector<obs::ui_event::CameraInput>& pairs, bool show_open) {
    facts_.camera_inputs = pairs;
    if (!show_open) return;
    auto rows = show_.layers;
    app::adopt_camera_inputs(rows, facts_.camera_inputs);
    show_.update_layers(std::move(rows));
}

void app::ObsConnectionDesk::take_recording_setup(const obs::ui_event::RecordingSetup& setup) {
    auto* private_obs = hooks_.private_obs();
    app::keep_started_with(watch_.started_with, setup.rec_encoder, setup.rec_quality,
                           private_obs ? private_obs->running_pid() : std::nullopt);
    if (setup.just_rewritten && !watch_.auto_restart_done && ctx_.settings().private_obs &&
        watch_.restart.phase == app::RestartPhase::Idle) {
        watch_.auto_restart_done = true;
        schedule_obs_restart(std::chrono::seconds(2));
    }
}

void app::ObsConnectionDesk::note_portrait_scenes_built(bool side) {
    facts_.portrait_scenes_built_at[side ? 1 : 0] = ctx_.now();
}

std::optional<app::ReportText> app::ObsConnectionDesk::report_text_of(const obs::UiEvent& event) {
    return app::report_text(event, reports_);
}
