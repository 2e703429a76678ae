// The MIDI control surface in the App: its thread follows the MIDI setting, its events are
// taken each frame before the audio desk's frame, and the fader slots' lights go back to it.
#include "app/app.h"

#include "app/audio/midi_controls.h"

void App::midi_upkeep() {
    if (!midi_) {
        if (!settings_.midi_enabled) return;
        midi_ = std::make_shared<app::MidiLink>();
        audio_->lights = [link = std::weak_ptr<app::MidiLink>(midi_)](const app::LightStates& lights) {
            if (auto held = link.lock()) held->controller.send_lights(lights);
        };
    }
    app::follow_midi_settings(*midi_, settings_.midi_enabled, settings_.midi_device_name);
    app::take_midi_events(*midi_, *audio_);
}
