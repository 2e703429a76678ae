/*
 * Lets keys drive a slide show through the shared SlideTimers, where each show's state is filed
 * under its ShotId.
 */
#include "app/show/slide_keys.h"

namespace app {

bool waits_for_keys(const SlideTimers& timers, const ShotId& show) { return timers.manual_slides.contains(show); }

// A pending jump wins over the slide on screen: with 2 showing and 4 requested it answers 4, so
// quick presses add up.
std::optional<std::size_t> slide_for_keys(const SlideTimers& timers, const ShotId& show) {
    auto playing = timers.slide_states.find(show);
    if (playing == timers.slide_states.end()) return std::nullopt;
    if (auto chosen = timers.slide_jumps.find(show); chosen != timers.slide_jumps.end()) return chosen->second;
    return playing->second.current;
}

void jump_to_slide(SlideTimers& timers, const ShotId& show, std::size_t slide) { timers.slide_jumps[show] = slide; }

void take_over_slides(SlideTimers& timers, const ShotId& show) { timers.manual_slides.insert(show); }

void hand_back_slides(SlideTimers& timers, const ShotId& show, Clock::time_point now) {
    timers.manual_slides.erase(show);
    // Restarts the current slide's time, so time spent under manual control doesn't count against
    // it.
    if (auto playing = timers.slide_states.find(show); playing != timers.slide_states.end())
        playing->second.slide_started = now;
}

}  // namespace app
