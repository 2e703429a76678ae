#pragma once
// Stepping through the rundown in view from the cue that is current (on Program, else in
// Preview), as the control surface's previous and next cue buttons do.
#include "app/desk_hooks/cue_port.h"
#include "app/desk_hooks/staging_port.h"

namespace app {

// Opens the cue `steps` away from the current one; the first cue when none is current or the
// current one is not in the rundown in view. A step off either end does nothing, and so does a
// step while a covered TAKE waits for its cut: the cut takes what Preview holds then.
void step_rundown(CuePort& cues, const StagingPort& staging, int steps);

}  // namespace app
