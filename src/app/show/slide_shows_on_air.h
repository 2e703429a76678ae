#pragma once
// Slide shows on air: each frame, every slide show on Program (or rolling in Preview) is timed
// and its slide changes become one ordered batch of live updates for OBS. A slide show has two
// inputs: the main one shows the slide, the second lies beneath it for cross-fades.
//
//     auto frame = app::time_slide_shows(model, timers, now);
//     obs.send_live_updates(std::move(frame.batch));
#include "app/show/show_model.h"
#include "app/status_line.h"
#include "obs/scene_job.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace app {

struct SlideState {
    Clock::time_point slide_started;
    std::optional<Clock::time_point> fade_started;  // while a change to another slide runs
    std::size_t fade_target = 0;
    bool half_switched = false;  // a fade through black has put the new slide in already
    bool crossfade = false;
    std::size_t current = 0;
    bool held = false;  // stays on its slide: no advance, no jump
};

struct SlideTimers {
    std::map<ShotId, SlideState> slide_states;
    std::set<ShotId> preview_rolls;  // rolling in Preview only
    std::map<ShotId, std::size_t> slide_jumps;
    std::set<ShotId> manual_slides;
};

struct SlideFrame {
    obs::LiveUpdateBatch batch;
    std::vector<ShotId> ended;                             // timers ended this frame
    std::vector<std::pair<std::size_t, ShotId>> finished;  // on Program, with their rows
};

// One frame of slide-show timing. The caller sends the batch, also when it is empty, and then
// deals with `finished` (see finish_slide_show).
SlideFrame time_slide_shows(const ShowModel& model, SlideTimers& timers, Clock::time_point now);

// Stops timing a slide show and puts its first slide back into its main input.
void end_slide_timer(const ShowModel& model, SlideTimers& timers, const ShotId& id, obs::LiveUpdateBatch& batch);

// A slide show finished on Program stays on its last slide. Answers whether its row is to be
// cleared (Preview holds nothing there, or the same slide show) and the status text.
std::pair<bool, const char*> finish_slide_show(const ShowModel& model, SlideTimers& timers, std::size_t row,
                                               const ShotId& id);

}  // namespace app
