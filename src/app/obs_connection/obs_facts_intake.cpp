// OBS's video settings and audio monitoring devices as the event pump takes them in, and the
// end of a change of OBS's video: OBS's answer, its refusal, or no answer in time.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "obs/video_settings.h"
#include "page_host/page_sound.h"

#include <fmt/format.h>

#include <algorithm>


namespace app {

std::string describe_video(const VideoSettings& video) {
    return show_format::ShowVideo{video.base_width,   video.base_height,   video.output_width,
                                  video.output_height, video.fps_numerator, video.fps_denominator}
        .describe();
}

}  // namespace app

// A new connection may be a new OBS: its video and monitoring devices are read again (the
// plugin only reports the devices when asked without a choice).
void app::ObsConnectionDesk::ask_obs_facts() {
    facts_.portrait_scenes_built_at = {};  // the new OBS's portrait scenes are not built yet
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    handle->refresh_video_settings();
    handle->set_monitoring_device(std::nullopt);
    watch_.monitor_devices_read_at = ctx_.now();
}

void app::ObsConnectionDesk::take_video_settings(const app::VideoSettings& reported) {
    facts_.video_settings = reported;
    facts_.reported_video_settings = reported;
    facts_.video_edit = reported;
    // A report that differs in anything leaves the switch waiting for a matching one, its
    // refusal or the time limit.
    if (facts_.pending_video_switch && obs::video_settings_match(facts_.pending_video_switch->target, reported))
        on_obs_video_switched(true, std::nullopt);
}

void app::ObsConnectionDesk::take_video_switch_failure(const obs::ui_event::VideoSwitchFailed& failed) {
    const auto stop = app::stop_outputs_first(app::outputs_at_switch(failed.in_the_way).blocking_names);
    if (!stop) {
        facts_.video_switch_error = failed.text;
        return on_obs_video_switched(false, failed.text);
    }
    // OBS runs outputs this run didn't know of: nothing was asked of it, and the operator hears
    // what to stop as if the App had known them.
    auto pending = std::exchange(facts_.pending_video_switch, std::nullopt);
    if (!pending) return;
    show_files_.video_switch_ended(*pending);
    diagnostics::log(fmt::format("Video change not asked for: {}", failed.text));
    const std::string target = app::describe_video(pending->target);
    if (pending->show_path) ctx_.set_status(fmt::format("Can't open this {} show: {}.", target, *stop), true);
    else ctx_.set_status(fmt::format("Couldn't change OBS's video: {}.", *stop), true);
}

void app::ObsConnectionDesk::on_obs_video_switched(bool ok, std::optional<std::string> error) {
    auto pending = std::exchange(facts_.pending_video_switch, std::nullopt);
    if (!pending) return;
    show_files_.video_switch_ended(*pending);
    const std::string target = app::describe_video(pending->target);
    if (pending->show_path) {
        if (ok) {
            ctx_.say(fmt::format("Switched OBS to {} for this show.", target));
            show_files_.open_show_after_video_switch(*pending->show_path);
        } else {
            if (error) diagnostics::log(fmt::format("Video change for a show open failed: {}", *error));
            ctx_.set_status(fmt::format("OBS didn't switch to this show's {}.", target), true);
        }
        return;
    }
    if (ok) {
        show_files_.show_video_followed(pending->target);
        return;
    }
    const std::string reason = error.value_or(app::video_switch_no_answer);
    diagnostics::log(fmt::format("Video change failed: {}", reason));
    ctx_.set_status(fmt::format("OBS didn't change to {}.", target), true);
    if (!facts_.video_switch_error) facts_.video_switch_error = reason;
}

void app::ObsConnectionDesk::video_switch_deadline() {
    const auto& pending = facts_.pending_video_switch;
    if (pending && ctx_.now() - pending->asked_at > app::video_switch_answer_limit)
        on_obs_video_switched(false, std::string(app::video_switch_no_answer));
}

// The chosen monitoring device (the setting) is asked for again later unless OBS now uses it.
void app::ObsConnectionDesk::take_monitoring_devices(obs::ui_event::MonitoringDevices& reported) {
    facts_.monitoring_devices = std::move(reported.devices);
    // The pages' own sound sinks are Korvane's, not speakers to monitor through; nor is a sound
    // server's monitor of an output (PulseAudio's "<sink>.monitor"), which is an input.
    std::erase_if(facts_.monitoring_devices, [](const app::MonitoringDevice& device) {
        return page_host::is_page_sink(device.name) || page_host::is_page_sink(device.id) || device.id.ends_with(".monitor");
    });
    facts_.monitoring_device_current.reset();
    if (!reported.current_name.empty())
        facts_.monitoring_device_current = app::MonitoringDevice{reported.current_name, reported.current_id};
    const auto& chosen = ctx_.settings().monitor_speaker_device;
    if (reported.current_name.empty() || !chosen || *chosen == reported.current_name) {
        facts_.monitoring_device_retry_at.reset();
        return;
    }
    // OBS monitors through another device than the chosen one (a new or restarted OBS starts with
    // its own): it is sent the choice again while it lists that device, at most every 30 s, and
    // not while a choice just sent may still be on its way.
    const auto listed = std::ranges::find(facts_.monitoring_devices, *chosen, &app::MonitoringDevice::name);
    if (listed == facts_.monitoring_devices.end() || listed->id.empty()) return;
    const auto at = ctx_.now();
    if (facts_.monitor_output_applied_at && at - *facts_.monitor_output_applied_at < std::chrono::seconds(3)) return;
    if (facts_.monitoring_device_retry_at && at < *facts_.monitoring_device_retry_at) return;
    facts_.monitoring_device_retry_at = at + std::chrono::seconds(30);
    facts_.monitor_output_applied_at = at;
    if (auto* handle = ctx_.obs_control().handle())
        handle->set_monitoring_device(obs::ui_event::MonitoringDevice{listed->name, listed->id});
}
