#pragma once
// A rundown sheet cue's 9:16 still: a frame of the photographed scene's portrait ring, taken a
// few frames after the landscape still so it shows the same cue.
#include "app/desk_hooks/rundown_sheet_job.h"

#include <chrono>

namespace shm_ring {
class RingReader;
}

namespace app {

// After the landscape still: remembers where the ring is and moves the job to PortraitStill.
void start_portrait_still(RundownSheetJob& job, shm_ring::RingReader* ring, std::chrono::steady_clock::time_point now);
// One frame of the PortraitStill step; true when the cue is done, with its 9:16 still stored in
// its picture pair, or without one when the ring gave nothing for 3 s (then no further cue of
// the sheet waits for a 9:16 still).
bool portrait_still_step(RundownSheetJob& job, shm_ring::RingReader* ring, std::chrono::steady_clock::time_point now);

}  // namespace app
