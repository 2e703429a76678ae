#pragma once
// The CUE row of a cue: its name, its planned length, the background-audio rule (only when the
// AUDIO row has something in it) and the notes toggle. Name and length are written to the cue
// when their field loses the focus; the background and the notes toggle change at once.
#include "app/show/rundown.h"

#include <optional>
#include <string>

namespace app {

// The CUE row's edit buffers, kept for the cue while its row is open.
struct CueRowBuffers {
    ShotId cue;
    std::string name;
    std::optional<std::string> pending_name;
    std::string length;
    std::optional<std::string> pending_length;
    bool notes_open = false;
};

}  // namespace app

namespace app::ui {

// Buffers filled from the cue: its name and its planned length as the row shows it.
CueRowBuffers cue_row_buffers(const Cue& cue);
void cue_properties_row(Cue& cue, CueRowBuffers& buffers, bool audio_row_filled);

}  // namespace app::ui
