// The App's diagnostics summary and the "📤 Send Diagnostics to Support" button with its form,
// which Settings › Diagnostics and the crash notice share.
#include "app/app.h"
#include "app/audio/midi_controls.h"
#include "app/diagnostics/diagnostics_summary.h"
#include "app/guests/guest_room_state.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/onboarding/onboarding.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include "app/monitors/monitor_feeds.h"
#include "diagnostics/system_summary.h"
#include "library/ffmpeg_tools.h"
#include "ndi/ndi_runtime.h"
#include "obs/shots/input_kinds.h"
#include "private_obs/plugin_install.h"
#include "private_obs/discovery.h"
#include "settings/guest_service.h"
#include "vdo_ninja/app_browser.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool not_blank(const std::optional<std::string>& text) {
    return text && text->find_first_not_of(" \t\r\n") != std::string::npos;
}

// The layout groups' places the cues show with nothing in them yet (no shot, or a placeholder),
// counted cue by cue.
std::size_t empty_places_of_cues(const app::ShowModel& show) {
    std::size_t count = 0;
    for (const auto& rundown : show.rundowns)
        for (const auto& cue : rundown.cues)
            for (const auto& pick : cue.picks) {
                if (pick.kind != app::CuePick::Kind::Group) continue;
                const auto group = std::ranges::find(show.layout_groups, pick.id, &app::LayoutGroup::id);
                if (group == show.layout_groups.end()) continue;
                for (const auto& part : group->parts) {
                    const app::Shot* shot = part.shot ? show.shot_by_id(*part.shot) : nullptr;
                    if (!shot || shot->box_wants) ++count;
                }
            }
    return count;
}

std::string poll_state_name(app::PollState state) {
    switch (state) {
        case app::PollState::Off: return "NotConfigured";
        case app::PollState::Waiting: return "Connecting";
        case app::PollState::Fresh: return "Active";
        case app::PollState::Stale: return "Down";
    }
    return "NotConfigured";
}

}  // namespace

std::string App::diagnostics_summary() { return diagnostics_summary_with(obs_plugins_folder_trimmed()); }

std::optional<std::string> App::located_obs_version() {
    if (!readiness_.located_app) return std::nullopt;
    // `obs --version` may take seconds: never on the frame's thread.
    if (!obs_version_reading_.valid() || obs_version_read_for_ != *readiness_.located_app) {
        obs_version_read_for_ = *readiness_.located_app;
        obs_version_reading_ = std::async(std::launch::async, [readiness = services_.readiness.get(), app = obs_version_read_for_] {
                                   return readiness->obs_app_version(app);
                               }).share();
    }
    if (obs_version_reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    return obs_version_reading_.get();
}

const std::string& App::shown_diagnostics_summary() {
    auto& shown = shown_summary_;
    const int frame = ImGui::GetFrameCount();
    const bool reopened = !shown.text || (shown.frame != frame && shown.frame != frame - 1);
    const bool version_came = !shown.version_known && obs_version_reading_.valid() &&
                              obs_version_reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (reopened || version_came) {
        shown.text = diagnostics_summary();
        shown.version_known = obs_.obs_version.has_value() || !readiness_.located_app ||
                              obs_version_reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    shown.frame = frame;
    return *shown.text;
}

std::string App::diagnostics_summary_with(const std::string& plugins_folder) {
    app::DiagnosticsFacts f;
    f.obs_connected = services_.obs->is_connected();
    f.obs_version = obs_.obs_version;
    if (!f.obs_version) f.obs_version = located_obs_version();
    if (!plugins_folder.empty())
        f.companion_version = companion_install::bundle_version(std::filesystem::path(plugins_folder) / companion_install::bundle_name);
    f.companion_expected = services_.readiness->carried_plugin_version();
    if (const auto& video = facts_.video_settings)
        f.video = app::DiagnosticsFacts::Video{video->base_width,   video->base_height,   video->output_width,
                                               video->output_height, video->fps_numerator, video->fps_denominator};
    f.residual_shots = run_.residual_shots;
    f.layer_count = show_->layers.size();
    for (const auto& layer : show_->layers)
        for (const auto& shot : layer.shots) f.shot_kinds.emplace_back(obs::source_type_name(shot.source_type));
    f.ndi_runtime = ndi::runtime().has_value();
    if (auto* monitors = monitors_if_made()) {
        auto& audio = monitors->monitor_audio();
        f.monitor_error = audio.last_error();
        f.monitor_playing = audio.is_playing(app::MonitorDesk::Clock::now());
    }
    f.ffmpeg_path = library::ffmpeg_path("ffmpeg", settings_.ffmpeg_path);
    const char* path_variable = std::getenv("PATH");
    f.ffmpeg_state = app::ffmpeg_state(f.ffmpeg_path, path_variable ? std::optional<std::string>(path_variable)
                                                                     : std::nullopt);
    f.midi_enabled = settings_.midi_enabled;
    if (midi_) f.midi_device = midi_->port;
    f.user_profile = settings_.obs_user_profile;
    f.user_scene_collection = settings_.obs_user_scene_collection;
    f.build_mode = mode_ == app::AppMode::Build;
    f.takes = staging_->take_state.take_count;
    f.unsaved = has_unsaved_changes();
    f.recovered_at_launch = recovered_from_crash_;
    f.program_is_b = services_.staging_obs->program_is_b();
    f.plugin_answering = f.obs_connected && levels_.companion_answered && !reports_.plugin_missing;
    f.plugin_meters = levels_.last_levels_at && now() - *levels_.last_levels_at < std::chrono::seconds(3);
    f.plugin_requests_missing = reports_.plugin_missing || !reports_.plugin_refusals.empty();
    f.mixer_listens_to_program = !show_->monitoring_off;
    f.empty_places = empty_places_of_cues(*show_);
    f.portrait_view_open = portrait_monitor_open();
    f.streaming = obs_.streaming;
    f.recording = obs_.recording;
    f.replay_buffer = live_.replay_buffer_running;
    const auto& take = staging_->take_state;
    f.transition_name = take.current_transition.value_or("");
    f.transition_ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(take.transition_duration_ms, UINT32_MAX));
    if (const auto& device = facts_.monitoring_device_current)
        f.monitoring_device = app::DiagnosticsFacts::MonitoringDevice{
            device->name, std::ranges::find(facts_.monitoring_devices, device->id, &app::MonitoringDevice::id) !=
                              facts_.monitoring_devices.end()};
    for (const auto& rundown : show_->rundowns) {
        f.rundown_cue_counts.push_back(rundown.cues.size());
        for (const auto& cue : rundown.cues) f.song_runs += cue.runs.size();
    }
    f.layout_groups = show_->layout_groups.size();
    f.guest_service = settings_.vdo_ninja_service.value_or(settings::GuestService::Korvane) ==
                              settings::GuestService::VdoNinja
                          ? "VdoNinja"
                          : "Korvane";
    f.guest_room_on = settings_.vdo_ninja_room.has_value();
    f.guests_in_room = guest_room_.room_guest_ids.size();
    f.guests_waiting = guest_room_.waiting_guests.size();
    f.guests_kicked = guest_room_.kept_out.size();
    f.picture_pages_held_off = guest_pages_.parked.size();
    if (guest_lists_) {
        const auto status = app::guest_room_status(*guest_lists_, now(), settings_.vdo_ninja_api_id.has_value(),
                                                   settings_.vdo_ninja_waiting_api_id.has_value());
        f.director_state = poll_state_name(status.room);
        f.waiting_room_state = poll_state_name(status.waiting);
    }
    if (room_life_) {
        f.room_windows = room_life_->browsers.size();
        f.seats_held_elsewhere = room_life_->pages_held_elsewhere.size();
        f.guest_pass = room_life_->guest_pass;
    }
    if (not_blank(settings_.director_browser))
        f.room_browser = vdo_ninja::browser_display_name(*settings_.director_browser);

    std::string text;
    for (const auto& line : app::diagnostics_lines(f)) text += line + "\n";

    // The machine part is slow to gather (disks, processes): built at most every 5 seconds.
    const auto at = now();
    if (!diagnostics_machine_cache_ || at - diagnostics_machine_cache_->first >= std::chrono::seconds(5)) {
        std::optional<std::filesystem::path> media;
        if (not_blank(settings_.media_folder)) media = *settings_.media_folder;
        std::optional<std::filesystem::path> recordings;
        if (not_blank(onboarding().record_directory)) recordings = *onboarding().record_directory;
        diagnostics_machine_cache_.emplace(
            at, app::machine_part(diagnostics::disk_line(media), diagnostics::disk_line(recordings),
                                  app::foreign_plugin_entries(plugins_folder),
                                  diagnostics::system_summary(diagnostics::private_obs_inputs())));
    }
    text += diagnostics_machine_cache_->second;
    return app::masked_summary(text, app::home_dir_text());
}

void App::send_diagnostics_button(const std::string& summary, const std::string& reason) {
    auto& form = bug_report_form_;
    if (!form.open) {
        if (app::ui::button("📤 Send Diagnostics to Support")) form.open = true;
    } else {
        ImGui::BeginGroup();
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
        app::ui::text("This sends the report above (log tail, crash details, and the version/OS info shown here) to "
                      "Korvane's servers so it can be reviewed. No other files are read or sent.");
        ImGui::PopTextWrapPos();
        app::ui::checkbox("Include my email so I can be contacted about this", form.email_on);
        if (form.email_on) app::ui::text_field("##bug_report_email", form.email, 260, "you@example.com");
        if (app::ui::button("Send Report")) {
            auto fields = app::bug_report_fields(form);
            form.open = false;
            send_bug_report(reason, fields.description.value_or(""), std::move(fields.contact_email), summary);
        }
        ImGui::SameLine();
        if (app::ui::button("Cancel")) form.open = false;
        ImGui::EndGroup();
    }
    if (bug_report_reply_) app::ui::text(*bug_report_reply_);
}
