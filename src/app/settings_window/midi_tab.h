#pragma once
// The settings' MIDI tab as the controller's state makes it: the device choices, the connection
// line and the last value seen on each control.
#include "app/desk_hooks/midi_link.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* midi_auto_detect = "Auto-detect (nanoKONTROL2)";

struct MidiPortEntry {
    std::string label;
    std::optional<std::string> port;  // none: auto-detect
    bool selectable = true;
    bool selected = false;
    std::optional<std::string> unsupported;  // the name of a port that cannot be used
    bool operator==(const MidiPortEntry&) const = default;
};

// Auto-detect, then each port: a nanoKONTROL2 port can be chosen, any other is shown greyed.
std::vector<MidiPortEntry> midi_port_entries(const std::vector<std::string>& ports,
                                             const std::optional<std::string>& stored);

struct MidiConnectionLine {
    std::string text;
    bool connected = false;                // green; else yellow
    std::optional<std::string> problem;  // on the next line
    bool operator==(const MidiConnectionLine&) const = default;
};
MidiConnectionLine midi_connection_line(const MidiLink& link, bool enabled);

// A control of the surface as the tab's live grid names it.
struct MidiControlEntry {
    std::string label;
    std::uint8_t control = 0;
    bool operator==(const MidiControlEntry&) const = default;
};
// Faders "Fader {} (Audio {})" on 0-7 and knobs on 16-23 (the first two the bus gains), for
// the indices `first` to `last` (0 to 7).
void push_fader_entries(std::vector<MidiControlEntry>& entries, std::size_t first, std::size_t last);
void push_knob_entries(std::vector<MidiControlEntry>& entries, std::size_t first, std::size_t last);
// The button rows of the controller map: "Solo {}" on 32-39, "Mute {}" on 40-47, "Select {}" on
// 48-55, for n from 1 to 8 within each row asked for.
struct NanoButtonRows {
    bool solo = false, mute = false, select = false;
};
void nano_button_labels(NanoButtonRows rows, std::vector<MidiControlEntry>& entries);
// The whole surface as the tab's live grid lists it: faders, knobs, the button rows, transport.
std::vector<MidiControlEntry> midi_map_entries();
// The transport buttons: TAKE, stop, the cue buttons, record and Swap.
std::vector<MidiControlEntry> midi_transport_entries();

// "{value} ({age}s ago)", or "—" for a control never heard from.
std::string midi_last_value_text(const MidiLink& link, std::uint8_t control, StagingClock::time_point now);

}  // namespace app
