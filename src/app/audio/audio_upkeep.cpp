// The window's sound each frame: the meters take what the event pump last heard, the desk's
// frame runs, then the MIDI surface's events; the Audio Out tab and the windows it opens; the
// monitor output setting, which OBS's monitoring device and the local player follow.
#include "app/audio/audio_desk.h"
#include "app/audio/audio_out_tab.h"
#include "app/audio/audio_panels.h"
#include "app/audio/live_audio_sources.h"
#include "app/audio/midi_controls.h"
#include "app/audio/set_level_runs.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "obs/obs_handle.h"
#include "settings/app_settings.h"

#include <imgui.h>

#include <utility>

namespace app {

AudioDesk::AudioDesk(DeskContext& context, ShowModel& model, StagingPort& desk, CuePort& cues, AudioObsPort& obs,
                     std::unique_ptr<AudioHooks> hooks)
    : AudioDesk(model, desk, obs, [&context] { return context.now(); }) {
    context_ = &context;
    cues_ = &cues;
    hooks_ = std::move(hooks);
}

AudioDesk::~AudioDesk() = default;

void AudioDesk::audio_upkeep() {
    AudioFrameFacts facts{hooks_->layer_mode(), context_->settings().midi_enabled};
    facts.guests = hooks_->sound_list_guests();
    frame(facts);
    // The slots are bound for this frame: the surface's moves apply to them.
    midi_upkeep();
}

// The link lives while MIDI is off too: the settings' MIDI tab reads its port list. The fader
// slots' lights go back to it.
MidiLink& AudioDesk::midi_link() {
    if (!midi_) {
        midi_ = std::make_shared<MidiLink>();
        lights_ = [link = std::weak_ptr<MidiLink>(midi_)](const LightStates& states) {
            if (auto held = link.lock()) held->controller.send_lights(states);
        };
    }
    return *midi_;
}

const MidiLink& AudioDesk::midi() { return midi_link(); }

void AudioDesk::follow_midi_settings(bool enabled, const std::optional<std::string>& device) {
    app::follow_midi_settings(midi_link(), enabled, device);
}

void AudioDesk::refresh_midi_ports() { app::refresh_midi_ports(midi_link()); }

void AudioDesk::feed_midi_ports(std::vector<std::string> ports) { midi_link().input_ports = std::move(ports); }

void AudioDesk::feed_midi_value(std::uint8_t control, std::uint8_t value) {
    midi_link().last_values[control] = {value, context_->now()};
}

// The thread follows the MIDI setting; its events are taken after the desk's frame.
void AudioDesk::midi_upkeep() {
    const auto& settings = context_->settings();
    if (!midi_ && !settings.midi_enabled) return;
    auto& link = midi_link();
    app::follow_midi_settings(link, settings.midi_enabled, settings.midi_device_name);
    take_midi_events(link, {*this, *desk_, *cues_, hooks_->rundown_sheet_running()}, context_->now());
}

void AudioDesk::audio_out_tab() {
    ui::AudioOutFacts facts;
    facts.layer_mode = hooks_->layer_mode();
    facts.compact = ui::audio_out_compact(facts.layer_mode, wide_mixer_);
    if (!facts.layer_mode) {
        facts.sound_list = audio_channels(*model_, hooks_->sound_list_guests());
        std::vector<ShotId> ticked;
        for (auto row : small_mixer_rows_)
            if (auto slot = channel_shot(row)) ticked.push_back(slot->shot);
        add_ticked_channels(facts.sound_list, *model_, ticked);
    }
    facts.decay = context_->settings().meter_decay_rate;
    // The tab draws among the side areas: a fader's level is set after them.
    facts.volume_asked = [this](std::size_t row, std::size_t shot, float gain) {
        hooks_->ask_shot_volume(row, shot, gain);
    };
    MonitorRowFacts monitor;
    hooks_->audio_out_surroundings(facts, monitor);
    const auto answer = ui::audio_out_tab(*this, facts, monitor, true);
    audio_out_docked_ = audio_out_docked_ || !facts.compact;
    if (answer.bus_changed) desk_->sync_audio_monitoring();
    if (answer.open_level_window) open_level_window();
    // Opening the list asks the plugin for the devices again.
    if (answer.monitor.opened) hooks_->monitor_list_opened();
    if (answer.monitor.follow_obs) apply_monitor_output(std::nullopt);
    else if (answer.monitor.device) apply_monitor_output(answer.monitor.device);
}

void AudioDesk::preflight_bus_cards(const ui::AudioOutFacts& facts) { ui::bus_cards(*this, facts); }

void AudioDesk::preflight_layer_cards(::settings::MeterDecay decay) {
    const auto rows = ui::strip_rows(*this, false, false);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) ImGui::SameLine();
        ui::layer_audio_card(*this, rows[k], decay);
    }
}

// The channels window and the filter windows that float while the tab does not dock them.
void AudioDesk::draw_audio_windows() { ui::audio_windows(*this, std::exchange(audio_out_docked_, false), std::nullopt); }

// The setting is the one source: OBS's monitoring device and the local player follow it. A
// device without a known id changes only the setting and the local player.
void AudioDesk::apply_monitor_output(std::optional<std::size_t> device) {
    const auto& devices = hooks_->monitoring_devices();
    if (!device || *device >= devices.size()) {
        context_->follow_obs_monitor_output();
        return;
    }
    const auto& chosen = devices[*device];
    std::optional<std::string> id = context_->settings().monitor_output_id;
    if (!chosen.id.empty()) id = chosen.id;
    context_->set_monitor_output(chosen.name, id);
    if (id) {
        hooks_->note_monitor_output_applied();
        if (auto* handle = context_->obs_control().handle())
            handle->set_monitoring_device(obs::ui_event::MonitoringDevice{chosen.name, *id});
    }
}

}  // namespace app
