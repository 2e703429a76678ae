#pragma once
// The MIDI controls table of Settings › MIDI: every control of the surface (faders, knobs, the
// solo, mute and select rows, then transport) with its number and the last value seen on it.
#include "app/desk_hooks/midi_link.h"

namespace app::ui {

// Drawn inside the owner's scroll area; one row per control.
void midi_controls_table(const MidiLink& link, StagingClock::time_point now);

}  // namespace app::ui
