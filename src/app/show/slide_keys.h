#pragma once
// What the transport keys read and change of the slide shows' own timing: whether a show waits
// for the keys, the slide it is on, a jump to another slide, a show taken over and handed back.
// The desk that times the slide shows answers for its own timers; a scripted show, which keeps
// timers of its own, answers through TimerSlideKeys.
#include "app/show/slide_shows_on_air.h"

#include <cstddef>
#include <optional>

namespace app {

class SlideKeys {
public:
    virtual ~SlideKeys() = default;
    virtual bool waits_for_keys(const ShotId& show) const = 0;
    // The slide the show is on for the keys: the one they chose, else the one playing; none for a
    // show that isn't timed.
    virtual std::optional<std::size_t> slide_for_keys(const ShotId& show) const = 0;
    virtual void jump_to_slide(const ShotId& show, std::size_t slide) = 0;
    virtual void take_over_slides(const ShotId& show) = 0;
    // Handed back to its own times: the slide shown gets its full time from now.
    virtual void hand_back_slides(const ShotId& show, Clock::time_point now) = 0;
};

// The keys' reads and changes on a set of timers.
bool waits_for_keys(const SlideTimers& timers, const ShotId& show);
std::optional<std::size_t> slide_for_keys(const SlideTimers& timers, const ShotId& show);
void jump_to_slide(SlideTimers& timers, const ShotId& show, std::size_t slide);
void take_over_slides(SlideTimers& timers, const ShotId& show);
void hand_back_slides(SlideTimers& timers, const ShotId& show, Clock::time_point now);

class TimerSlideKeys final : public SlideKeys {
public:
    explicit TimerSlideKeys(SlideTimers& timers) : timers_(timers) {}
    bool waits_for_keys(const ShotId& show) const override { return app::waits_for_keys(timers_, show); }
    std::optional<std::size_t> slide_for_keys(const ShotId& show) const override {
        return app::slide_for_keys(timers_, show);
    }
    void jump_to_slide(const ShotId& show, std::size_t slide) override { app::jump_to_slide(timers_, show, slide); }
    void take_over_slides(const ShotId& show) override { app::take_over_slides(timers_, show); }
    void hand_back_slides(const ShotId& show, Clock::time_point now) override {
        app::hand_back_slides(timers_, show, now);
    }

private:
    SlideTimers& timers_;
};

}  // namespace app
