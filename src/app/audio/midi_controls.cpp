#include "app/audio/midi_controls.h"
#include "app/audio/midi_tab.h"

#include "app/cues/rundown_step.h"
#include "app/ui/embedded_widgets.h"
#include "diagnostics/log.h"
#include "midi/control_map.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

float midi_level_db(std::uint8_t value) { return static_cast<float>(value) / 127.0f * 60.0f - 60.0f; }

std::uint8_t level_position(float db) { return midi_value(static_cast<float>(std::pow(10.0, db / 20.0))); }

// Knob 16 sets the Program level, knob 17 the Preview level, each once the knob has met it.
void midi_level(MidiLink& link, AudioDesk& audio, std::size_t bus, std::uint8_t previous, std::uint8_t value) {
    const auto& model = audio.model();
    float level = bus == 0 ? model.program_level_db() : model.preview_level_db();
    if (link.level_set_db[bus] != level) {
        link.level_pickup[bus] = {false, level_position(level)};
        link.level_set_db[bus] = level;
    }
    if (!fader_takes_over(link.level_pickup[bus], previous, value)) return;
    level = midi_level_db(value);
    audio.turn_bus_level(bus, level);
    link.level_set_db[bus] = level;
}

// The physical faders and knobs are wherever they were left: every slot and level is met again.
void meet_levels_again(MidiLink& link, AudioDesk& audio) {
    audio.meet_faders_again();
    link.level_set_db = {};
    audio.resolve_audio_channels();
}

void midi_status(StagingPort& staging, const std::string& text, bool error = false) {
    staging.show_status(text, error);
}

}  // namespace

void follow_midi_settings(MidiLink& link, bool enabled, const std::optional<std::string>& device) {
    if (!enabled) {
        if (link.started_with) {
            link.controller.stop();
            link.started_with.reset();
            link.port.reset();
        }
        return;
    }
    // Compared as the setting it started with: none started yet differs from auto-detect (none).
    if (link.started_with && *link.started_with == device) return;
    link.controller.start(device);
    link.started_with = device;
    link.port.reset();
}

void apply_midi_control(MidiLink& link, MidiReach reach, const midi::ControlChange& change, StagingClock::time_point now) {
    const auto seen = link.last_values.find(change.controller);
    const bool first = seen == link.last_values.end();
    // A button press is a rise through 64; a control never seen before was at 0.
    const std::uint8_t before = first ? 0 : seen->second.value;
    const bool pressed = before < 64 && change.value >= 64;
    link.last_values[change.controller] = {change.value, now};

    const auto control = midi::control_for_cc(change.controller);
    if (!control) return;
    auto& audio = reach.audio;
    switch (control->control) {
        case midi::Control::Fader: audio.midi_fader(control->slot, change.value); break;
        case midi::Control::Knob:
            // The first word of a knob says where it rests: it catches only a level right there.
            if (control->slot < 2) midi_level(link, audio, control->slot, first ? change.value : before, change.value);
            break;
        case midi::Control::MonitorButton:
            if (pressed) audio.midi_solo(control->slot);
            break;
        case midi::Control::MuteButton:
            if (pressed) audio.midi_mute(control->slot);
            break;
        case midi::Control::SelectButton:
            if (pressed) audio.midi_select(control->slot);
            break;
        case midi::Control::Take:
            if (pressed) reach.staging.take_pressed();
            break;
        case midi::Control::PreviousCue:
        case midi::Control::NextCue:
            if (pressed && !reach.rundown_sheet_running)
                step_rundown(reach.cues, reach.staging, control->control == midi::Control::NextCue ? 1 : -1);
            break;
        case midi::Control::SwapPreview:
            if (pressed) reach.cues.swap_in_preview();
            break;
    }
}

void take_midi_events(MidiLink& link, MidiReach reach, StagingClock::time_point now) {
    auto& audio = reach.audio;
    while (auto event = link.controller.try_event()) {
        if (auto* change = std::get_if<midi::ControlChange>(&*event)) {
            apply_midi_control(link, reach, *change, now);
        } else if (auto* connected = std::get_if<midi::event::Connected>(&*event)) {
            link.port = connected->port;
            link.problem.reset();
            diagnostics::log(fmt::format("[midi] connected to {}", connected->port));
            midi_status(reach.staging, fmt::format("MIDI controller connected: {}.", connected->port));
            meet_levels_again(link, audio);
        } else if (std::holds_alternative<midi::event::Disconnected>(*event)) {
            link.port.reset();
            diagnostics::log("[midi] the controller went away");
            midi_status(reach.staging, "MIDI controller disconnected.");
        } else if (auto* failed = std::get_if<midi::event::Failed>(&*event)) {
            link.port.reset();
            link.problem = failed->message;
            link.started_with.reset();
            diagnostics::log(fmt::format("[midi] {}", failed->message));
            midi_status(reach.staging, fmt::format("MIDI: {}", failed->message), true);
        } else if (auto* line = std::get_if<midi::event::Status>(&*event)) {
            link.problem = line->text;
            link.no_midi = line->no_sequencer;
            diagnostics::log(line->text);
        }
    }
}

void refresh_midi_ports(MidiLink& link) { link.input_ports = midi::list_input_ports(); }

// ---- the settings' MIDI tab ------------------------------------------------------------------
std::vector<MidiPortEntry> midi_port_entries(const std::vector<std::string>& ports,
                                             const std::optional<std::string>& stored) {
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
    if (link.port) return {fmt::format("✓ Connected: {}", *link.port), true, std::nullopt};
    const char* searching = link.no_midi ? "No port matches: there is no MIDI on this machine." : "Searching for device…";
    MidiConnectionLine line{enabled ? searching : "Disabled", false, std::nullopt};
    if (enabled) line.problem = link.problem;
    return line;
}

void push_fader_entries(std::vector<MidiControlEntry>& entries, std::size_t first, std::size_t last) {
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
    const auto seen = link.last_values.find(control);
    if (seen == link.last_values.end()) return "—";
    return fmt::format("{} ({:.1f}s ago)", seen->second.value,
                       std::chrono::duration<double>(now - seen->second.at).count());
}

}  // namespace app
