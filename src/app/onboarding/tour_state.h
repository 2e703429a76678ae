#pragma once
// The guided tour as the window holds it: the steps, the current one, this frame's anchors, what
// was lit and what the step waits for. The run that moves through the steps comes later; for now
// a tour is started, its first step lit, its event noticed, and it stays there.
#include "app/onboarding/tour_anchors.h"
#include "app/onboarding/tour_watch.h"
#include "show_records/tour.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace app {

struct TourState {
    TourAnchors anchors;  // this frame's only
    std::vector<show::Step> steps;
    std::optional<std::size_t> step;  // none: no tour runs
    bool scroll_pending = false;      // the step's area has not been brought into view yet
    std::optional<LastLit> last_lit;
    TourCounters counted;               // raised by the operations tour steps wait for
    std::optional<TourWatch> step_start;  // the watch when the current step began
    bool step_done = false;             // the current step's event has happened

    const show::Step* current() const { return step && *step < steps.size() ? &steps[*step] : nullptr; }
};

}  // namespace app
