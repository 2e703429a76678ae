/*
 * Carries controller events to the audio desk, the cues and staging, and keeps the link's state in
 * step with the settings. The settings decide whether the controller runs; the event loop then
 * drains what it reports, and control changes go through the control map to their action. Buttons
 * act on the press alone, while a fader's values are all passed on. The last value per controller,
 * kept in the link, tells a press from a held button and gives a level knob its previous position.
 */
#include "app/audio/midi_controls.h"

#include "diagnostics/log.h"
#include "midi/control_map.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

// Linear in dB over the knob's travel: 0 gives −60 dB, 64 about −29.8 dB and 127 gives 0 dB.
float midi_level_db(std::uint8_t value) { return static_cast<float>(value) / 127.0f * 60.0f - 60.0f; }

std::uint8_t level_position(float db) { return midi_value(static_cast<float>(std::pow(10.0, db / 20.0))); }

// Knob 16 sets the Program level, knob 17 the Preview level, each once the knob has met it.
void midi_level(MidiLink& link, AudioDesk& audio, std::size_t bus, std::uint8_t previous, std::uint8_t value) {
    const auto& model = audio.model();
    float level = bus == 0 ? model.program_level_db() : model.preview_level_db();
    // The level differs from the one this knob last set when something else changed it, so the
    // knob has to meet it anew.
    if (link.level_set_db[bus] != level) {
        link.level_pickup[bus] = {false, level_position(level)};
        link.level_set_db[bus] = level;
    }
    if (!fader_takes_over(link.level_pickup[bus], previous, value)) return;
    level = midi_level_db(value);
    audio.turn_bus_level(bus, level);
    // Remembered so that the next message doesn't take the knob's own change for an outside one
    // and reset the pickup.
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

// Can be called again with unchanged settings: it then returns early and leaves the running
// controller and its port alone.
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
    // 0 to 127 is a press; 127 to 0, or 100 to 127 while held, is not.
    const bool pressed = before < 64 && change.value >= 64;
    // Stored after the old value was copied, as this overwrites the entry it came from, and ahead
    // of the mapping, so that unmapped controllers are remembered too.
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
            // A running rundown sheet blocks both steps; the press is already in last_values, so
            // it isn't made up for later.
            if (pressed && !reach.rundown_sheet_running)
                reach.cues.step_rundown(control->control == midi::Control::NextCue ? 1 : -1);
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
            // The setting it started with stays, so follow_midi_settings doesn't start the
            // controller again for the same device.
            link.port.reset();
            diagnostics::log("[midi] the controller went away");
            midi_status(reach.staging, "MIDI controller disconnected.");
        } else if (auto* failed = std::get_if<midi::event::Failed>(&*event)) {
            link.port.reset();
            link.problem = failed->message;
            // Cleared, so the next follow_midi_settings with MIDI enabled starts the controller
            // again, even for the same device.
            link.started_with.reset();
            diagnostics::log(fmt::format("[midi] {}", failed->message));
            midi_status(reach.staging, fmt::format("MIDI: {}", failed->message), true);
        } else if (auto* line = std::get_if<midi::event::Status>(&*event)) {
            // Only noted and logged: the port stays as it is and the status line isn't touched.
            link.problem = line->text;
            link.no_midi = line->no_sequencer;
            diagnostics::log(line->text);
        }
    }
}

// A snapshot: ports that appear later are listed only after another call.
void refresh_midi_ports(MidiLink& link) { link.input_ports = midi::list_input_ports(); }

}  // namespace app
