// The event pump's table for OBS's news: the connection's own (made, refused, lost) told to
// each desk in a fixed order, and OBS's messages beyond it, each to the part of the window that
// keeps what it carries, the parts that take a message whole first. It stays with the App's
// frame because nearly every desk has a message of its own here.
#include "app/app.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/titles/title_desk.h"
#include "app/obs_connection/connection_run.h"
#include "app/pictures/picture_desk.h"
#include "app/monitors/monitor_desk.h"
#include "app/obs_connection/obs_connection_desk.h"
#include "app/going_live/going_live_desk.h"
#include "app/guests/guest_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/feeds/feeds_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/audio/audio_desk.h"
#include "app/build/build_desk.h"
#include "app/guests/room_life.h"
#include "app/guests/room_pages.h"
#include "app/library/library_desk.h"
#include "app/library/saved_file_rescan.h"
#include "app/monitors/monitor_feeds.h"
#include "app/onboarding/onboarding.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"
#include "app/show/capture_targets.h"
#include "app/show/show_model.h"
#include "app/show/source_stills.h"
#include "app/show/show_tidying.h"
#include "app/staging/staging_desk.h"

#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "web_services/telemetry.h"
#include "obs/scene_queue_values.h"
#include "obs/stills.h"
#include "private_obs/folders.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>

namespace {

// A device's id as the shots keep it: the text OBS gave, or the number in decimal.
std::vector<app::NamedDevice> named_devices(const std::vector<obs::DeviceEntry>& entries) {
    std::vector<app::NamedDevice> devices;
    devices.reserve(entries.size());
    for (const auto& entry : entries) {
        std::string id;
        if (entry.value.is_string()) id = entry.value.get<std::string>();
        else if (entry.value.is_number_integer()) id = std::to_string(entry.value.get<std::int64_t>());
        else if (!entry.value.is_null()) id = entry.value.dump();
        devices.push_back({entry.name, std::move(id)});
    }
    return devices;
}

}  // namespace

void App::apply_obs_news(app::ObsNews& news) {
    namespace on = app::obs_news;
    auto& obs = obs_connection_desk();
    std::visit(
        [&](auto& n) {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, on::Stage>) obs.take_stage(n.phase);
            else if constexpr (std::is_same_v<T, on::Connected>) obs_connected();
            else if constexpr (std::is_same_v<T, on::ConnectFailed>) obs.take_connect_failure(n.error, n.held_back);
            else if constexpr (std::is_same_v<T, on::ConnectionLost>) obs_connection_lost();
            else if constexpr (std::is_same_v<T, on::Status>) set_status(n.text, n.is_error);
            else if constexpr (std::is_same_v<T, on::Outputs>) obs.take_outputs(n.streaming, n.recording);
            else if constexpr (std::is_same_v<T, on::Event>) {
                if (!obs.take_resync_event(n.event)) apply_obs_event(n.event);
            }
        },
        news);
}

void App::obs_connected() {
    auto& obs = obs_connection_desk();
    if (auto* handle = services_.obs->handle(); handle && handle->launching_obs()->load())
        staging_->arm_mark_retake();
    const bool was_in_front = obs.take_connected();
    // What the last OBS reported doesn't carry over to this one; its feeds are asked for anew,
    // into rings of this connection's own.
    monitor_desk().new_obs();
    audio_desk().forget_level_reports();
    going_live_desk().forget_stream_counters();
    diagnostics_desk().send_setup_milestone(telemetry::SetupMilestone::Connected);
    // OBS may have come up in front while it started: Korvane takes the focus back.
    if (was_in_front && host_) host_->take_focus();
    // OBS's own window stays out of sight.
    if (settings_.private_obs) services_.obs->show_obs_window(false);
    obs.ask_device_lists();
    obs.ask_obs_facts();
    monitor_desk().monitor_windows_after_connect();
    audio_desk().forget_global_filter_targets();
    obs.tidy_obs_after_connect(going_live_desk().going_live().destination_test.has_value());
    std::string said = "Connected to OBS — Studio Mode enabled." +
                       app::leftover_shots_text(obs.connection_run().residual_shots.size()) +
                       show_file_desk().recover_at_first_connection();
    obs.once_per_run_steps();
    say(std::move(said));
    // What went out before OBS was lost, and is off now, is said again last.
    going_live_desk().outputs_cut_after_connect();
    obs.resync_show_after_connect();
    // An audio self-test that the last connection cut short leaves nothing behind.
    onboarding_desk().self_test_after_connect();
    obs.sync_mark(false);
    // What an earlier run left in OBS: placeholders, and the render probe, which the check
    // against this OBS removes before it runs.
    obs.remove_leftover_placeholders();
    onboarding_desk().check_render_after_connect();
    // Monitoring follows the stagings on the new OBS.
    staging_->sync_audio_monitoring();
    obs.refresh_channel_levels();
    // Recordings of this OBS go into the show's folder when the setting says so.
    title_desk().point_recordings_to_show_folder();
}

void App::obs_connection_lost() {
    // Its poller ended with the connection: what it said last no longer holds.
    going_live_desk().forget_replay_buffer();
    const bool told_cut = going_live_desk().note_outputs_at_connection_loss();
    obs_connection_desk().take_connection_loss(told_cut);
    ptz_desk().forget_obs_state();
    staging_->forget_take_on_its_way();
    onboarding_desk().obs_connection_lost();
    obs_connection_desk().reconnect_after_loss();
}

void App::apply_obs_event(obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    auto& obs = obs_connection_desk();
    // The output poller's rounds are OBS's answers; a read back of both scenes is taken whole.
    if (std::holds_alternative<ui_event::OutputsPolled>(event)) obs.obs_answered();
    if (auto e = std::get_if<ui_event::StagingsReadBack>(&event)) return obs.take_stagings_read_back(*e);
    // A scene change ran out of time: OBS may have carried it out in part, so what it shows is
    // read back (once it answers).
    if (auto e = std::get_if<ui_event::Error>(&event); e && e->text == obs::job_timeout_text)
        obs.scene_change_timed_out();
    if (going_live_desk().take_going_live_event(event)) return;
    if (audio_desk().take_level_event(event)) return;
    if (auto e = std::get_if<ui_event::SceneFrame>(&event)) return rundown_sheet_desk().take_scene_frame(*e);
    if (audio_desk().take_mic_check_event(event)) return;
    if (auto said = obs.report_text_of(event)) set_status(std::move(said->text), said->is_error);
    if (auto e = std::get_if<ui_event::Log>(&event)) diagnostics::log(e->text);
    // OBS crashed: its own log folder is what tells why.
    if (std::holds_alternative<ui_event::ObsCrashNotice>(event)) {
        onboarding_desk().note_obs_crash();
        going_live_desk().note_obs_crash();
    }
    // A recording or replay saved into the show's own media folder shows in the Library.
    if (app::saved_file_rescans(event, show_file_desk().show_media_folder())) library_desk().rescan_saved_output();
    // The feeds started: the monitors stop holding their rings back.
    if (auto e = std::get_if<ui_event::VideoFeedResult>(&event)) monitor_desk().feed_answer(!e->error);
    // The badges under Program say a reconnecting stream and a paused recording; a status read
    // after connecting tells how long OBS has streamed already.
    if (auto e = std::get_if<ui_event::StreamStatus>(&event)) monitor_desk().note_stream_status(e->reconnecting, e->duration_ms);
    if (auto e = std::get_if<ui_event::RecordStatus>(&event)) monitor_desk().note_recording_paused(e->active && e->paused);
    if (auto e = std::get_if<ui_event::RoomSeatCheck>(&event)) guest_desk().take_room_seat_check(*e);
    // The 9:16 output is live as much as the main stream is: closing must not cut it either.
    if (auto e = std::get_if<ui_event::PluginOutputStarted>(&event); e && e->id == "portrait")
        obs.take_portrait_output(!e->error);
    if (auto e = std::get_if<ui_event::OutputStatus>(&event); e && e->name == "portrait") obs.take_portrait_output(e->active);
    // The camera learns its microphone from the shot whatever staging then does with it.
    if (auto e = std::get_if<ui_event::ShotCreated>(&event)) {
        audio_desk().remember_created_camera_mic(app::shot_id_from_event(e->shot));
        obs.ask_shot_stills_soon(app::shot_id_from_event(e->shot));
        audio_desk().send_owed_levels(app::shot_id_from_event(e->shot));
    }
    if (auto e = std::get_if<ui_event::ShotUpdated>(&event)) {
        obs.ask_shot_stills_soon(app::shot_id_from_event(e->shot));
        audio_desk().send_owed_levels(app::shot_id_from_event(e->shot));
    }
    // OBS's statistics, its recording and the shots an earlier run left live.
    if (auto e = std::get_if<ui_event::ObsStatsSample>(&event)) going_live_desk().take_obs_stats(e->stats);
    if (auto e = std::get_if<ui_event::StreamQuality>(&event)) going_live_desk().take_stream_quality(e->figures);
    onboarding_desk().take_check_facts(event);
    if (auto e = std::get_if<ui_event::RecordStatus>(&event)) going_live_desk().take_recording_state(e->active);
    if (auto e = std::get_if<ui_event::IsoResult>(&event)) going_live_desk().take_separate_files_started(e->names, e->elapsed_ms);
    if (auto e = std::get_if<ui_event::LiveLeftovers>(&event)) obs.take_live_leftovers(e->names);
    // Cameras an earlier run left live on Program: the open show's shots of those devices use them.
    if (auto e = std::get_if<ui_event::AdoptedCameraInputs>(&event))
        obs.take_adopted_cameras(e->pairs, show_file_desk().show_name().has_value());
    if (staging_->take_staging_event(event)) return;
    if (audio_desk().take_event(event)) return;
    if (ptz_desk().take_camera_event(event)) return;
    if (auto e = std::get_if<ui_event::ObsLogin>(&event))
        obs.take_obs_login(e->port, e->password.reveal());
    else if (auto e = std::get_if<ui_event::PreviousObsSetup>(&event))
        obs.remember_user_obs_setup(*e);
    else if (auto e = std::get_if<ui_event::MediaStatus>(&event))
        obs.take_media_status(*e);
    else if (auto e = std::get_if<ui_event::InputSettingsDrift>(&event))
        obs.take_shot_drift(*e);
    else if (auto e = std::get_if<ui_event::DeviceList>(&event))
        feeds_desk().take_device_list(static_cast<obs::InputRole>(e->role), named_devices(e->devices));
    // Recording settings written into OBS's profile take effect at its next start: once per run,
    // Korvane's own OBS is restarted for them.
    else if (auto e = std::get_if<ui_event::RecordingSetup>(&event))
        obs.take_recording_setup(*e);
    // The plugin's answer on its projectors is what OBS does; the setting follows it.
    else if (auto e = std::get_if<ui_event::MarkResult>(&event))
        obs.take_mark_result(*e);
    else if (auto e = std::get_if<ui_event::ProjectorsOnTop>(&event)) {
        if (settings_.obs_projectors_always_on_top != e->enabled) {
            settings_.obs_projectors_always_on_top = e->enabled;
            save_settings();
        }
    } else if (auto e = std::get_if<ui_event::PluginAudioLevels>(&event)) {
        if (audio_desk_->take_plugin_levels(e->levels, now())) say("Companion Plugin audio stream recovered.");
    } else if (auto e = std::get_if<ui_event::InputMeters>(&event)) {
        std::vector<std::pair<std::string, float>> levels;
        for (const auto& level : e->levels) levels.emplace_back(level.input, level.level);
        audio_desk_->take_input_levels(levels, now());
    } else if (auto e = std::get_if<ui_event::GreenRoomStill>(&event)) {
        guest_desk().take_green_room_still(e->picture);
    } else if (auto e = std::get_if<ui_event::LiveTileStill>(&event)) {
        guest_desk().take_live_tile_still(e->tile, e->picture);
    } else if (auto e = std::get_if<ui_event::GuestStill>(&event)) {
        guest_desk().take_guest_still(e->source, e->picture);
    } else if (auto e = std::get_if<ui_event::SourceStill>(&event))
        app::take_source_still(*show_, std::move(*e));
    else if (auto e = std::get_if<ui_event::VideoSettings>(&event))
        obs.take_video_settings(*e);
    else if (auto e = std::get_if<ui_event::VideoSwitchFailed>(&event))
        obs.take_video_switch_failure(*e);
    else if (auto e = std::get_if<ui_event::MonitoringDevices>(&event))
        obs.take_monitoring_devices(*e);
    else if (auto e = std::get_if<ui_event::PluginRequestFailed>(&event))
        diagnostics::log(fmt::format("companion plugin: {} failed: {}", e->request, e->error));
    // The window picked for a screen capture in OBS's own dialog.
    else if (auto e = std::get_if<ui_event::InputSettingsChanged>(&event))
        app::take_capture_target(*show_, e->input, e->settings);
    else if (auto e = std::get_if<ui_event::WindowList>(&event)) {
        obs.take_capture_windows(e->windows);
        build().window_list_arrived();
        build().rematch_capture_windows();
    } else if (auto e = std::get_if<ui_event::GuestFitDropped>(&event)) {
        // A TAKE overtook a guest's refitted look: the frame refits that guest again.
        if (const auto* shot = show_->shot_by_id(app::shot_id_from_event(e->shot)))
            if (auto guest = vdo_ninja::parse_solo_link(shot->source_ref))
                guest_desk().queue_guest_refit(guest->second);
    } else if (auto e = std::get_if<ui_event::DisplayList>(&event)) {
        obs.take_capture_displays(e->displays);
        build().display_list_arrived();
    } else if (auto e = std::get_if<ui_event::PortraitScenesSynced>(&event)) {
        if (!e->retry) obs.note_portrait_scenes_built(e->side);
        picture_desk().take_portrait_synced(e->side, e->build, e->retry);
    }
}

