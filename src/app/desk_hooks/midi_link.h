#pragma once
// The MIDI control surface's link as the audio desk keeps it: the controller's thread, the port
// it found, its last problem, the ports listed and the last value seen on each control, with
// the soft take-over of the level knobs. The settings' MIDI tab reads it.
#include "app/show/staging_state.h"
#include "midi/midi_controller.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct FaderPickup {
    bool caught = false;       // the physical fader has met `target` since it was last set
    std::uint8_t target = 0;   // the slot's volume in MIDI units
    bool operator==(const FaderPickup&) const = default;
};

struct MidiValueSeen {
    std::uint8_t value = 0;
    StagingClock::time_point at;
};

struct MidiLink {
    midi::MidiController controller;
    // The device setting the running thread was started with.
    std::optional<std::optional<std::string>> started_with;
    std::optional<std::string> port;       // the connected port
    std::optional<std::string> problem;    // the controller's last problem or state line
    bool no_midi = false;                  // the machine has no MIDI sequencer: nothing to search for
    std::vector<std::string> input_ports;  // listed when the MIDI tab is chosen or refreshed
    // The last value of each control number and when it came: buttons act on a rising press.
    std::map<std::uint8_t, MidiValueSeen> last_values;
    // The Program and Preview level knobs' soft take-over, and the level each last set: a
    // level changed elsewhere has to be met again.
    std::array<FaderPickup, 2> level_pickup;
    std::array<std::optional<float>, 2> level_set_db;
};

}  // namespace app
