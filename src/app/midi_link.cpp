// The MIDI control surface in the App: its thread follows the MIDI setting, its events are
// taken each frame after the audio desk's frame, and the fader slots' lights go back to it.
// The link lives while MIDI is off too: the settings' MIDI tab reads its port list.
#include "app/app.h"
#include "app/audio/audio_desk.h"

#include "app/audio/midi_controls.h"

app::MidiLink& App::midi() {
    if (!midi_) {
        midi_ = std::make_shared<app::MidiLink>();
        audio_->lights = [link = std::weak_ptr<app::MidiLink>(midi_)](const app::LightStates& lights) {
            if (auto held = link.lock()) held->controller.send_lights(lights);
        };
    }
    return *midi_;
}

void App::midi_upkeep() {
    if (!midi_ && !settings_.midi_enabled) return;
    auto& link = midi();
    app::follow_midi_settings(link, settings_.midi_enabled, settings_.midi_device_name);
    app::take_midi_events(link, {*audio_, *cues_, cue_hooks_->rundown_sheet_running()}, services_.now());
}
