// The audio desk in the App: made with the staging desk, run once per frame after the event
// pump, and its Audio Out tab drawn in the side dock.
#include "app/app.h"
#include "app/show_files/show_file_desk.h"
#include "app/audio/audio_desk.h"
#include "app/staging/staging_desk.h"

#include "app/audio/audio_out_tab.h"
#include "app/build/side_requests.h"
#include "app/audio/sound_list.h"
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

namespace {

// Layer mode: Build, or a guided tour on its own screens; the mixer then follows the stack.
bool audio_layer_mode(app::AppMode mode, bool tour_step, bool tour_current_screens) {
    return mode == app::AppMode::Build || (tour_step && !tour_current_screens);
}

}  // namespace

void App::audio_upkeep() {
    app::AudioFrameFacts facts{audio_layer_mode(mode_, tour_.step.has_value(), show_file_desk().show_file().tour_current_screens),
                               settings_.midi_enabled};
    facts.guests = sound_list_guests();
    // The strips' meters read what the event pump last heard of each input.
    audio_->input_levels = app::InputLevels(levels_.input_levels.begin(), levels_.input_levels.end());
    audio_->input_channel_offsets = app::ChannelOffsets(levels_.input_balance.begin(), levels_.input_balance.end());
    audio_->frame(facts);
    // The slots are bound for this frame: the surface's moves apply to them.
    midi_upkeep();
}

void App::audio_out_tab() {
    app::ui::AudioOutFacts facts;
    facts.layer_mode = audio_layer_mode(mode_, tour_.step.has_value(), show_file_desk().show_file().tour_current_screens);
    facts.compact = app::ui::audio_out_compact(facts.layer_mode, audio_->wide_mixer);
    if (!facts.layer_mode) {
        facts.sound_list = app::audio_channels(*show_, sound_list_guests());
        std::vector<app::ShotId> ticked;
        for (auto row : audio_->small_mixer_rows)
            if (auto slot = audio_->channel_shot(row)) ticked.push_back(slot->shot);
        app::add_ticked_channels(facts.sound_list, *show_, ticked);
    }
    facts.decay = settings_.meter_decay_rate;
    // The tab draws among the side areas: a fader's level is set after them.
    facts.volume_asked = [this](std::size_t row, std::size_t shot, float gain) {
        side_requests().shot_volume = {app::RowShot{row, shot}, gain};
    };
    std::tie(facts.program_title, facts.preview_title) = monitor_bus_labels();
    facts.buses = app::bus_meters(*this);
    auto& speaker = monitors().monitor_audio();
    facts.monitor_playing = speaker.is_playing(std::chrono::steady_clock::now());
    facts.monitor_error = speaker.last_error();
    app::MonitorRowFacts monitor;
    monitor.devices = obs_connection_desk().obs_facts().monitoring_devices;
    monitor.chosen = settings_.monitor_speaker_device;
    monitor.obs_answered = services_.obs->is_connected() && obs_connection_desk().obs_facts().monitoring_device_current.has_value();
    std::optional<std::string> reported;
    if (obs_connection_desk().obs_facts().monitoring_device_current) reported = obs_connection_desk().obs_facts().monitoring_device_current->name;
    monitor.status = app::monitor_output_status(monitor.chosen, monitor.devices, reported,
                                                obs_connection_desk().obs_facts().monitor_output_applied_at, now());
    const auto answer = app::ui::audio_out_tab(*audio_, facts, monitor, true);
    audio_out_docked_ = audio_out_docked_ || !facts.compact;
    if (answer.bus_changed) staging_->sync_audio_monitoring();
    if (answer.open_level_window) open_level_window();
    // Opening the list asks the plugin for the devices again.
    if (answer.monitor.opened && services_.obs->is_connected()) {
        obs_connection_desk().obs_watch().monitor_devices_read_at = now();
        if (auto* handle = services_.obs->handle()) handle->set_monitoring_device(std::nullopt);
    }
    if (answer.monitor.follow_obs) apply_monitor_output(std::nullopt);
    else if (answer.monitor.device) apply_monitor_output(answer.monitor.device);
}

// The channels window and the filter windows that float while the tab does not dock them.
void App::draw_audio_windows() {
    app::ui::audio_windows(*audio_, std::exchange(audio_out_docked_, false), std::nullopt);
}

// The setting is the one source: OBS's monitoring device and the local player follow it. A
// device without a known id changes only the setting and the local player.
void App::apply_monitor_output(std::optional<std::size_t> device) {
    if (!device || *device >= obs_connection_desk().obs_facts().monitoring_devices.size()) {
        settings_.monitor_output_id.reset();
        settings_.monitor_speaker_device.reset();
        save_settings();
        return;
    }
    const auto& chosen = obs_connection_desk().obs_facts().monitoring_devices[*device];
    settings_.monitor_speaker_device = chosen.name;
    std::optional<std::string> id = settings_.monitor_output_id;
    if (!chosen.id.empty()) id = chosen.id;
    if (id) {
        settings_.monitor_output_id = id;
        obs_connection_desk().obs_facts().monitor_output_applied_at = now();
        if (auto* handle = services_.obs->handle())
            handle->set_monitoring_device(obs::ui_event::MonitoringDevice{chosen.name, *id});
    }
    save_settings();
}
