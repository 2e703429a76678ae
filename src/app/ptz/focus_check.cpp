/*
 * Runs the focus check as a small state machine driven by the caller's clock: start sends the
 * first lens value, still_due hands out the source to photograph, and take_still scores the
 * picture and sends the next value. The waiting flag joins the last two, so a still is accepted
 * only after one was asked for. A pass ends in a recentred window or in a final focus, and
 * whichever way a check ends, the camera is sent one last focus before the state is cleared.
 */
#include "app/ptz/focus_check.h"

#include "app/ptz/focus_math.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

using namespace std::chrono_literals;

namespace {

constexpr auto first_still_after = 2500ms;
constexpr auto next_still_after = 350ms;
constexpr std::uint8_t recentres_at_most = 2;

// The position of the sharpest result, the first on ties.
std::size_t sharpest_at(const std::vector<std::pair<std::uint16_t, float>>& results) {
    // Callers make sure the list is not empty; an empty one would also give 0.
    std::size_t best = 0;
    for (std::size_t i = 1; i < results.size(); ++i)
        if (results[i].second > results[best].second) best = i;
    return best;
}

}  // namespace

std::string focus_slot_label(std::uint8_t slot) { return slot == 0 ? "Home" : fmt::format("preset {}", slot); }

void FocusChecks::start(FocusCheckStart start, Time now) {
    // The range must be in order before it is used: std::clamp in take_still is undefined when the
    // low bound exceeds the high one.
    if (start.focus_max < start.focus_min) std::swap(start.focus_min, start.focus_max);
    FocusCheck check;
    check.values = focus_window(start.saved_focus, start.focus_min, start.focus_max);
    check.start = std::move(start);
    check.next_still_at = now + first_still_after;
    check.started = now;
    check.asked_at = now;
    check_ = std::move(check);
    send(check_->values.front());
}

std::optional<std::string> FocusChecks::still_due(Time now) {
    if (!check_ || check_->waiting || now < check_->next_still_at) return std::nullopt;
    check_->waiting = true;
    check_->asked_at = now;
    return check_->start.source;
}

void FocusChecks::still_lost(Time now) {
    if (!check_ || !check_->waiting) return;
    // The count covers the whole check; neither a good still nor a recentred window sets it back.
    if (++check_->lost_stills >= focus_stills_lost_at_most) {
        end_restoring();
        return;
    }
    check_->waiting = false;
    check_->next_still_at = now;
}

// Recentring clears the results, so until the new window's first still arrives this gives the
// saved focus, not the earlier pass's best.
std::uint16_t FocusChecks::sharpest_so_far() const {
    if (check_->results.empty()) return check_->start.saved_focus;
    return check_->results[sharpest_at(check_->results)].first;
}

void FocusChecks::take_still(const std::string& source, const obs::StillPicture& still, Time now) {
    if (!check_ || !check_->waiting || source != check_->start.source || now < check_->asked_at) return;
    auto& check = *check_;
    check.waiting = false;
    check.results.emplace_back(check.values[check.index], still_sharpness(still, check.start.box, check.start.oval));
    ++check.index;
    ++check.frames;
    check.next_still_at = now + next_still_after;
    if (check.index < check.values.size()) {
        send(check.values[check.index]);
        return;
    }
    const std::size_t b = sharpest_at(check.results);
    const std::uint16_t best = check.results[b].first;
    // A best value at either end means the peak may lie outside the window, so a new window is
    // laid around it. After two recentres the third pass is accepted as it is: with seven values a
    // pass, 21 frames at most.
    if ((b == 0 || b + 1 == check.results.size()) && check.recentres < recentres_at_most) {
        ++check.recentres;
        check.values = focus_window(best, check.start.focus_min, check.start.focus_max);
        check.results.clear();
        check.index = 0;
        send(check.values.front());
        return;
    }
    const auto result = std::clamp(best_focus(check.results).value_or(best), check.start.focus_min, check.start.focus_max);
    send(result);
    status_(fmt::format("Focus check for {}: {} → {}, {} frames in {:.1f} s.", focus_slot_label(check.start.slot),
                        check.start.saved_focus, result, check.frames,
                        std::chrono::duration<double>(now - check.started).count()));
    // Cleared last, because send and the status text read from the check.
    check_.reset();
}

void FocusChecks::end_on_air() {
    if (!check_) return;
    send(sharpest_so_far());
    check_.reset();
}

void FocusChecks::end_restoring() {
    if (!check_) return;
    send(check_->start.saved_focus);
    check_.reset();
}

}  // namespace app
