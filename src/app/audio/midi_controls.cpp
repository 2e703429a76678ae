#include "app/audio/midi_controls.h"

#include "app/not_available.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

namespace app {

void follow_midi_settings(MidiLink& link, bool enabled, const std::optional<std::string>& device) {
    if (!enabled) {
        if (link.started_with) {
            link.controller.stop();
            link.started_with.reset();
            link.port.reset();
        }
        return;
    }
    if (link.started_with == device) return;
    link.controller.start(device);
    link.started_with = device;
    link.port.reset();
}

void apply_midi_control(AudioDesk& audio, const midi::ControlChange& change) {
    const auto control = midi::control_for_cc(change.controller);
    if (!control) return;
    // Buttons send 127 when pressed and 0 when let go: only the press acts.
    const bool pressed = change.value > 0;
    switch (control->control) {
        case midi::Control::Fader: audio.midi_fader(control->slot, change.value); break;
        case midi::Control::MonitorButton:
            if (pressed) audio.midi_solo(control->slot);
            break;
        case midi::Control::MuteButton:
            if (pressed) audio.midi_mute(control->slot);
            break;
        case midi::Control::Take:
            if (pressed) audio.desk().take_pressed();
            break;
        case midi::Control::Knob: note_not_available("The MIDI knobs"); break;
        case midi::Control::PreviousCue:
        case midi::Control::NextCue:
        case midi::Control::SwapPreview:
            if (pressed) note_not_available("The MIDI cue buttons");
            break;
        case midi::Control::SelectButton: break;
    }
}

void take_midi_events(MidiLink& link, AudioDesk& audio) {
    while (auto event = link.controller.try_event()) {
        if (auto* change = std::get_if<midi::ControlChange>(&*event)) {
            apply_midi_control(audio, *change);
        } else if (auto* connected = std::get_if<midi::event::Connected>(&*event)) {
            link.port = connected->port;
            link.problem.reset();
            diagnostics::log(fmt::format("[midi] connected to {}", connected->port));
            // The physical faders are wherever they were left: every slot must be met again.
            audio.fader_positions = {};
            for (std::size_t i = 0; i < fader_count; ++i)
                if (audio.fader_slots[i])
                    if (const Shot* shot = audio.model().shot_by_id(audio.fader_slots[i]->shot))
                        audio.fader_pickup[i] = {false, midi_value(shot->volume)};
            audio.resolve_audio_channels();
        } else if (std::holds_alternative<midi::event::Disconnected>(*event)) {
            link.port.reset();
            diagnostics::log("[midi] the controller went away");
        } else if (auto* failed = std::get_if<midi::event::Failed>(&*event)) {
            link.problem = failed->message;
            link.started_with.reset();
            diagnostics::log(fmt::format("[midi] {}", failed->message));
        } else if (auto* status = std::get_if<midi::event::Status>(&*event)) {
            link.problem = status->text;
            diagnostics::log(status->text);
        }
    }
}

}  // namespace app
