#pragma once
// The guided tour as the window holds it: the steps, the current one, this frame's anchors and
// what was lit. The run that moves through the steps comes later; for now a tour is started, its
// first step lit, and it stays there.
#include "app/onboarding/tour_anchors.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the ring needs of a step: its name, the area it lights and the lights timed against its voice.
struct TourStep {
    std::string id;
    std::string area;
    std::vector<Light> then;
};

struct TourState {
    TourAnchors anchors;  // this frame's only
    std::vector<TourStep> steps;
    std::optional<std::size_t> step;  // none: no tour runs
    bool scroll_pending = false;      // the step's area has not been brought into view yet
    std::optional<LastLit> last_lit;
    std::uint64_t lit_clicks = 0;

    const TourStep* current() const { return step && *step < steps.size() ? &steps[*step] : nullptr; }
};

}  // namespace app
