#pragma once
// The MIDI control surface on the App: the controller's thread while the MIDI setting is on,
// what it reports for the settings' MIDI tab, and what each of its controls does (faders,
// knobs, solo, mute and select buttons on the fader slots; TAKE, Swap and the cue buttons).
#include "app/audio/audio_desk.h"
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/midi_link.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the surface reaches besides the audio desk.
struct MidiReach {
    AudioDesk& audio;
    StagingPort& staging;
    CuePort& cues;
    bool rundown_sheet_running = false;
};

// Starts, restarts (the device changed) or stops the thread to match the settings.
void follow_midi_settings(MidiLink& link, bool enabled, const std::optional<std::string>& device);
// One control of the surface.
void apply_midi_control(MidiLink& link, MidiReach reach, const midi::ControlChange& change, StagingClock::time_point now);
// Every event waiting: controls, and the connection's comings and goings.
void take_midi_events(MidiLink& link, MidiReach reach, StagingClock::time_point now);
// The MIDI tab's port list, listed anew.
void refresh_midi_ports(MidiLink& link);

}  // namespace app
