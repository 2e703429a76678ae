#pragma once
// The CUE row of a cue: its name, its planned length, the background-audio rule (only when the
// AUDIO row has something in it) and the notes toggle. Name and length are written to the cue
// when their field loses the focus; the background and the notes toggle change at once.
#include "app/cues/cue_cards.h"

#include <optional>
#include <string>

namespace app::ui {

// Buffers filled from the cue: its name and its planned length as the row shows it.
CueRowBuffers cue_row_buffers(const Cue& cue);
void cue_properties_row(Cue& cue, CueRowBuffers& buffers, bool audio_row_filled);

}  // namespace app::ui
