#pragma once
// Whether a shot draft is complete enough to join the show on its own, without its Create button:
// a file, a picture, a sound file or words. Cameras, captures, NDI sources, slide shows and web
// pages wait for the button.
#include "show_records/live/layers.h"

namespace app {

bool draft_ready_on_its_own(const Shot& draft);

// One frame of the auto-add: `was_ready` is last frame's readiness. Returns whether to add the
// draft now (ready now, not before).
bool draft_turns_ready(bool was_ready, bool ready_now);

}  // namespace app
