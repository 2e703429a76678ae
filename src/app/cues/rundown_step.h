#pragma once
// Stepping through the rundown in view from the cue that is current (on Program, else in
// Preview), as the control surface's previous and next cue buttons do.
#include "app/cues/cue_desk.h"

namespace app {

// Opens the cue `steps` away from the current one; the first cue when none is current or the
// current one is not in the rundown in view. A step off either end does nothing.
void step_rundown(CueDesk& cues, int steps);

}  // namespace app
