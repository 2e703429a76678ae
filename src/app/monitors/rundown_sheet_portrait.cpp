#include "app/monitors/rundown_sheet_portrait.h"

#include "video_feeds/shm_ring.h"
#include "video_feeds/ring_frame.h"

namespace app {

namespace {

using namespace std::chrono_literals;

// The ring is given this long for a new frame before the sheet goes without 9:16 stills.
constexpr auto ring_limit = 3s;
// Frames skipped after the landscape still: they may still show the cue before.
constexpr std::uint32_t ring_frames_skipped = 2;

}  // namespace

void start_portrait_still(RundownSheetJob& job, shm_ring::RingReader* ring, std::chrono::steady_clock::time_point now) {
    job.last_ring_frame = 0;
    if (ring)
        if (auto newest = ring->read_latest(0, now)) job.last_ring_frame = newest->frames_written;
    job.ring_frames = 0;
    job.step_started = now;
    job.step = RundownSheetJob::Step::PortraitStill;
}

bool portrait_still_step(RundownSheetJob& job, shm_ring::RingReader* ring, std::chrono::steady_clock::time_point now) {
    while (ring) {
        auto frame = ring->read_latest(job.last_ring_frame, now);
        if (!frame) break;
        job.last_ring_frame = frame->frames_written;
        if (++job.ring_frames <= ring_frames_skipped) continue;
        if (job.pictures.empty()) job.pictures.emplace_back();
        if (auto jpeg = video_feeds::to_jpeg(*frame))
            job.pictures.back().portrait = SheetStill{std::move(jpeg->bytes), jpeg->width, jpeg->height};
        return true;
    }
    if (now - job.step_started <= ring_limit) return false;
    job.with_portrait = false;
    return true;
}

}  // namespace app
