/*
 * Runs an autofocus sweep as a state machine held in sweep_, which is empty when no sweep runs.
 * start sends the first lens value; still_due hands out the source once the settle time is over,
 * and take_still measures the picture and sends the next value. After the last value of a pass,
 * next_sweep_pass chooses between another pass and the end, where finish sends the refined focus
 * and reports it. still_lost repeats a request or gives up, and stop_restoring sends back the
 * earlier lens value.
 */
#include "app/ptz/focus_sweep.h"

#include "app/ptz/focus_check.h"
#include "app/ptz/focus_math.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace app {

using namespace std::chrono_literals;

namespace {

constexpr auto sweep_settle = 350ms;
constexpr std::size_t coarse_steps = 9;
constexpr std::size_t narrow_steps = 7;
constexpr std::uint8_t sweep_stills_lost_at_most = 3;

// The position of the sharpest sample, the first on ties.
std::size_t sharpest_sample(const std::vector<std::pair<std::uint16_t, float>>& samples) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i].second > samples[best].second) best = i;
    return best;
}

}  // namespace

std::pair<std::vector<std::uint16_t>, bool> first_sweep_pass(std::uint16_t low, std::uint16_t high,
                                                             std::optional<std::uint16_t> focus_now) {
    if (high < low) std::swap(low, high);
    const int range = int(high) - int(low);
    const int span = range / 4;
    // Too short a range to look at a part of it first: all of it, once.
    if (span < int(coarse_steps) - 1) return {evenly_spaced_u16(low, high, coarse_steps), false};
    const int centre = std::clamp<int>(focus_now.value_or(std::uint16_t(low + range / 2)), low, high);
    int from = std::max<int>(low, centre - span / 2);
    int to = from + span;
    // Shifts the window back instead of cutting it, so the span stays whole: 0 to 1000 with the
    // lens at 950 gives 825 to 1075, moved to 750 to 1000.
    if (to > high) to = high, from = high - span;
    return {evenly_spaced_u16(std::uint16_t(from), std::uint16_t(to), coarse_steps), true};
}

SweepDecision next_sweep_pass(const std::vector<std::uint16_t>& steps,
                              const std::vector<std::pair<std::uint16_t, float>>& samples, std::uint16_t low,
                              std::uint16_t high, bool widen_allowed, bool widened) {
    if (samples.empty()) return SweepDone{};
    if (high < low) std::swap(low, high);
    const std::size_t best = sharpest_sample(samples);
    const std::uint16_t best_focus_value = samples[best].first;
    const bool at_end = best == 0 || best + 1 == samples.size();
    // A peak at an end may really lie outside the part looked at. The step count keeps 7-step
    // passes out and widened rules out a second wide pass, so this can't repeat.
    if (widen_allowed && at_end && !widened && steps.size() == coarse_steps)
        return SweepPass{evenly_spaced_u16(low, high, coarse_steps), true};
    std::uint16_t gap = 0;
    if (steps.size() >= 2) {
        const std::uint16_t first = steps[1] > steps[0] ? std::uint16_t(steps[1] - steps[0]) : std::uint16_t(0);
        gap = largest_sweep_step(std::span(steps).subspan(1), first);
    }
    // The next pass reaches one gap to either side of the best, which cuts the gap to about a
    // third: a first pass 250 wide has gaps of up to 32, then 64 / 6 gives up to 11, then 22 / 6
    // gives up to 4 and the sweep is done.
    if (gap > 4) {
        const auto from = std::uint16_t(std::max<int>(low, int(best_focus_value) - gap));
        const auto to = std::uint16_t(std::min<int>(high, int(best_focus_value) + gap));
        return SweepPass{evenly_spaced_u16(from, to, narrow_steps), false};
    }
    return SweepDone{};
}

void FocusSweeps::start(FocusSweepStart start, Time now) {
    if (start.focus_high < start.focus_low) std::swap(start.focus_low, start.focus_high);
    FocusSweep sweep;
    auto [steps, widen] = first_sweep_pass(start.focus_low, start.focus_high, start.focus_now);
    sweep.steps = std::move(steps);
    sweep.widen_allowed = widen;
    sweep.start = std::move(start);
    sweep.started = now;
    sweep.next_still_at = now + sweep_settle;
    sweep.accept_from = sweep.next_still_at;
    sweep_ = std::move(sweep);
    // send reads the camera from sweep_, so it has to come after the assignment.
    send(sweep_->steps.front());
}

std::optional<std::string> FocusSweeps::still_due(Time now) {
    if (!sweep_ || sweep_->waiting || now < sweep_->next_still_at) return std::nullopt;
    sweep_->waiting = true;
    sweep_->accept_from = now;
    return sweep_->start.source;
}

void FocusSweeps::still_lost(Time now) {
    if (!sweep_ || !sweep_->waiting) return;
    // Counted over the whole sweep: a good still in between doesn't set it back to zero.
    if (++sweep_->lost_stills >= sweep_stills_lost_at_most) {
        // Read before stop_restoring empties sweep_.
        const auto label = focus_slot_label(sweep_->start.view);
        stop_restoring();
        status_(fmt::format("Auto focus for {}: no picture came back from the camera; its focus is as it was.", label));
        return;
    }
    sweep_->waiting = false;
    // The lens has not been moved since the lost request, so no new settle time is added.
    sweep_->next_still_at = now;
}

void FocusSweeps::take_still(const std::string& source, const obs::StillPicture& still, Time now) {
    if (!sweep_ || !sweep_->waiting || source != sweep_->start.source || now < sweep_->accept_from) return;
    auto& sweep = *sweep_;
    sweep.waiting = false;
    sweep.samples.emplace_back(sweep.steps[sweep.index], still_sharpness(still, sweep.start.box, sweep.start.oval));
    ++sweep.index;
    ++sweep.frames;
    sweep.next_still_at = now + sweep_settle;
    if (sweep.index < sweep.steps.size()) {
        send(sweep.steps[sweep.index]);
        return;
    }
    auto decision = next_sweep_pass(sweep.steps, sweep.samples, sweep.start.focus_low, sweep.start.focus_high,
                                    sweep.widen_allowed, sweep.widened);
    auto* pass = std::get_if<SweepPass>(&decision);
    // finish empties sweep_, which the local reference points into, so nothing may use it after
    // this.
    if (!pass) return finish(now);
    sweep.widened = sweep.widened || pass->widens;
    sweep.steps = std::move(pass->steps);
    // Each pass is judged by its own samples alone, and finish sees just those of the last pass.
    sweep.samples.clear();
    sweep.index = 0;
    ++sweep.passes;
    send(sweep.steps.front());
}

void FocusSweeps::finish(Time now) {
    // Taken out before the callbacks run, so a sweep started from one of them is not wiped
    // afterwards.
    const auto sweep = std::move(*sweep_);
    sweep_.reset();
    // take_still has just added a sample, so there is at least one to index.
    const std::size_t best = sharpest_sample(sweep.samples);
    // The parabola's peak lies within the samples' span by construction; the lens never leaves
    // the camera's range.
    const std::uint16_t focus = std::clamp(best_focus(sweep.samples).value_or(sweep.samples[best].first),
                                           sweep.start.focus_low, sweep.start.focus_high);
    send_lens_(sweep.start.camera, focus);
    status_(fmt::format("Auto focus for {}: {} (of {}-{}), {} frames in {:.1f} s. Save keeps it.",
                        focus_slot_label(sweep.start.view), focus, sweep.start.focus_low, sweep.start.focus_high,
                        sweep.frames, std::chrono::duration<double>(now - sweep.started).count()));
}

void FocusSweeps::stop_restoring() {
    if (!sweep_) return;
    const auto camera = sweep_->start.camera;
    const auto before = sweep_->start.focus_before;
    sweep_.reset();
    send_lens_(camera, before);
}

}  // namespace app
