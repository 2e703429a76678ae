/*
 * Turns the MIDI link and the port names into plain values that the tab can draw. The functions
 * keep no state: the link, the stored port and the time come in as arguments. midi_map_entries
 * joins the lists of the push functions and the transport buttons, and midi_last_value_text looks
 * up a value by an entry's control number.
 */
#include "app/settings_window/midi_tab.h"

#include "app/ui/embedded_widgets.h"
#include "midi/control_map.h"

#include <fmt/format.h>

#include <chrono>

namespace app {

std::vector<MidiPortEntry> midi_port_entries(const std::vector<std::string>& ports,
                                             const std::optional<std::string>& stored) {
    // Auto-detect is selected exactly when no port is stored. A stored port that isn't plugged in
    // matches no entry, so nothing is selected then.
    std::vector<MidiPortEntry> entries{{midi_auto_detect, std::nullopt, true, !stored, std::nullopt}};
    for (const auto& port : ports) {
        if (midi::port_matches(port, midi::device_pattern(std::nullopt)))
            entries.push_back({port, port, true, stored == port, std::nullopt});
        else
            entries.push_back({ui::unsupported_port_text(port), std::nullopt, false, false, port});
    }
    return entries;
}

MidiConnectionLine midi_connection_line(const MidiLink& link, bool enabled) {
    // An open port wins even over `enabled` being false; a problem is passed on only while MIDI is
    // enabled and no port is open.
    if (link.port) return {fmt::format("✓ Connected: {}", *link.port), true, std::nullopt};
    const char* searching = link.no_midi ? "No port matches: there is no MIDI on this machine." : "Searching for device…";
    MidiConnectionLine line{enabled ? searching : "Disabled", false, std::nullopt};
    if (enabled) line.problem = link.problem;
    return line;
}

void push_fader_entries(std::vector<MidiControlEntry>& entries, std::size_t first, std::size_t last) {
    // `last` is included and the index stops at 7: from 6 to 9 this adds faders 7 and 8 on
    // controls 6 and 7.
    for (std::size_t i = first; i <= last && i < 8; ++i)
        entries.push_back({fmt::format("Fader {} (Audio {})", i + 1, i + 1), std::uint8_t(i)});
}

void push_knob_entries(std::vector<MidiControlEntry>& entries, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last && i < 8; ++i) {
        std::string label = i == 0   ? "Knob 1 (Program Gain)"
                            : i == 1 ? "Knob 2 (Preview Gain)"
                                     : fmt::format("Knob {}", i + 1);
        entries.push_back({std::move(label), std::uint8_t(16 + i)});
    }
}

void nano_button_labels(NanoButtonRows rows, std::vector<MidiControlEntry>& entries) {
    // `first_cc` is one below the row's first number because n starts at 1: Solo runs from 31 + 1
    // = 32 to 31 + 8 = 39.
    const auto push_row = [&](const char* name, int first_cc) {
        for (int n = 1; n <= 8; ++n) entries.push_back({fmt::format("{} {}", name, n), std::uint8_t(first_cc + n)});
    };
    if (rows.solo) push_row("Solo", 31);
    if (rows.mute) push_row("Mute", 39);
    if (rows.select) push_row("Select", 47);
}

std::vector<MidiControlEntry> midi_map_entries() {
    std::vector<MidiControlEntry> entries;
    push_fader_entries(entries, 0, 7);
    push_knob_entries(entries, 0, 7);
    nano_button_labels({true, true, true}, entries);
    const auto transport = midi_transport_entries();
    entries.insert(entries.end(), transport.begin(), transport.end());
    return entries;
}

std::vector<MidiControlEntry> midi_transport_entries() {
    return {{"Play (TAKE)", 67},          {"Stop", 66}, {"Rewind (cue before)", 64}, {"Fast Forward (next cue)", 65},
            {"Rec", 68},                  {"Cycle (⇄ Swap)", 69}};
}

std::string midi_last_value_text(const MidiLink& link, std::uint8_t control, StagingClock::time_point now) {
    // A lookup with find leaves the const map alone; a value of 100 seen 2500 ms ago reads "100
    // (2.5s ago)".
    const auto seen = link.last_values.find(control);
    if (seen == link.last_values.end()) return "—";
    return fmt::format("{} ({:.1f}s ago)", seen->second.value,
                       std::chrono::duration<double>(now - seen->second.at).count());
}

}  // namespace app
