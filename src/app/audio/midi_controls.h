#pragma once
// The MIDI control surface on the App: the controller's thread while the MIDI setting is on,
// and what each of its controls does (faders, monitor and mute buttons on the fader slots,
// TAKE on the staging desk).
#include "app/audio/audio_desk.h"
#include "midi/midi_controller.h"

#include <optional>
#include <string>

namespace app {

struct MidiLink {
    midi::MidiController controller;
    // The device setting the running thread was started with.
    std::optional<std::optional<std::string>> started_with;
    std::optional<std::string> port;     // the connected port
    std::optional<std::string> problem;  // the controller's last problem or state line
};

// Starts, restarts (the device changed) or stops the thread to match the settings.
void follow_midi_settings(MidiLink& link, bool enabled, const std::optional<std::string>& device);
// One control of the surface.
void apply_midi_control(AudioDesk& audio, const midi::ControlChange& change);
// Every event waiting: controls, and the connection's comings and goings.
void take_midi_events(MidiLink& link, AudioDesk& audio);

}  // namespace app
