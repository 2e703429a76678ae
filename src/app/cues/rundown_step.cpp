/*
 * Works out which cue a step lands on and opens it through the cue port; the CueDesk method
 * forwards to the same function.
 */
#include "app/cues/rundown_step.h"
#include "app/cues/cue_desk.h"

namespace app {

void step_rundown(CuePort& cues, const StagingPort& staging, int steps) {
    if (staging.covered_take_pending()) return;
    const auto& rundown = cues.active_rundown();
    if (rundown.empty()) return;
    const auto& current = cues.program_cue() ? cues.program_cue() : cues.preview_cue();
    const auto at = cues.cue_position(current);
    // Signed, so stepping back from cue 0 gives -1 and is refused below instead of wrapping.
    const long target = at ? static_cast<long>(*at) + steps : 0;
    if (target < 0 || target >= static_cast<long>(rundown.size())) return;
    const ShotId id = rundown[static_cast<std::size_t>(target)].id;
    cues.open_cue_and_select(id);
}

void CueDesk::step_rundown(int steps) { app::step_rundown(*this, *desk_, steps); }

}  // namespace app
