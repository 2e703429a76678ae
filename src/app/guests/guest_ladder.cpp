// The guests' bitrate ladder's measuring and its rung steps.
#include "app/guests/guest_ladder.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace std::chrono_literals;

namespace app {

namespace {

// Percent of frames skipped between two samples: 6 more skipped out of 300 more frames gives 2.0.
// No new frames counts as no loss, which avoids dividing by zero.
double loss(std::uint32_t skipped_new, std::uint32_t skipped_old, std::uint32_t total_new, std::uint32_t total_old) {
    const std::uint32_t total = total_new - total_old;
    if (total == 0) return 0;
    return static_cast<double>(static_cast<std::uint32_t>(skipped_new - skipped_old)) * 100.0 / total;
}

bool all_at_least(const FrameCounters& a, const FrameCounters& b) {
    return a.render_skipped >= b.render_skipped && a.render_total >= b.render_total &&
           a.output_skipped >= b.output_skipped && a.output_total >= b.output_total;
}

}  // namespace

// "1" and "+1" give 1, "7" gives 2, while "300", "-1" and "++1" give none.
std::optional<std::uint8_t> forced_rung(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    std::string_view digits = *text;
    // std::from_chars doesn't accept a leading plus, so it is taken off first.
    if (digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(std::min(value, 2u));
}

std::string ladder_text(std::uint8_t rung, std::uint8_t from) {
    if (rung == 0) return "Guests' pictures as usual again: OBS has caught up.";
    if (rung == 1) return "OBS is behind: the guests' pictures now ask for half their bitrate.";
    return fmt::format("OBS is {}behind: a guest who is silent now shows a still picture; whoever speaks is live.",
                       from == 0 ? "" : "still ");
}

// At second 100 the windows are 95-100, 90-95, 85-90 and 80-85. A window is bad when rendering or
// output, whichever is worse, lost 1 % or more.
bool GuestLadder::behind(Clock::time_point now) const {
    // The newest sample taken at or before `at`.
    auto end_at = [&](Clock::time_point at) -> const FrameCounters* {
        // Samples are in time order, so the last match is the newest.
        const FrameCounters* found = nullptr;
        for (const auto& [when, counters] : samples)
            if (when <= at) found = &counters;
        return found;
    };
    int bad = 0;
    for (int k = 1; k <= 4; ++k) {
        const auto* older = end_at(now - std::chrono::seconds(5 * k));
        const auto* newer = end_at(now - std::chrono::seconds(5 * (k - 1)));
        // Each window needs a sample at or before its start, so the answer is no until about 20
        // seconds of samples exist.
        if (!older || !newer) return false;
        const double render = loss(newer->render_skipped, older->render_skipped, newer->render_total, older->render_total);
        const double output = loss(newer->output_skipped, older->output_skipped, newer->output_total, older->output_total);
        const double worst = std::isnan(render) ? output : std::max(render, output);
        if (worst >= 1.0) ++bad;
    }
    return bad >= 3;
}

GuestLadder::Step GuestLadder::step(const FrameCounters& counters, Clock::time_point now,
                                    std::optional<std::uint8_t> forced) {
    std::uint8_t target = rung;
    // A forced rung takes effect at once, even from 0 to 2, and leaves samples and timers
    // untouched.
    if (forced) {
        target = *forced;
    } else {
        // A counter lower than before means the counts started over, and differences across that
        // point would be meaningless, so measuring begins again. Unchanged counters add no sample.
        if (samples.empty() || !all_at_least(counters, samples.back().second)) {
            samples.clear();
            samples.emplace_back(now, counters);
        } else if (!(counters == samples.back().second)) {
            samples.emplace_back(now, counters);
        }
        while (!samples.empty() && now - samples.front().first > 25s) samples.pop_front();
        auto whole_seconds = [&](Clock::time_point since) {
            return std::chrono::duration_cast<std::chrono::seconds>(now - since);
        };
        if (behind(now)) {
            fine_since.reset();
            if (!behind_since) behind_since = now;
            // Behind since second 100 with no recent change, rung 1 comes at 105. The 10 second
            // gap then holds rung 2 back until 115.
            if (rung < 2 && !(changed_at && whole_seconds(*changed_at) < 10s) && whole_seconds(*behind_since) >= 5s) {
                behind_since = changed_at = now;
                target = rung + 1;
            }
        } else {
            behind_since.reset();
            if (!fine_since) fine_since = now;
            // The timer restarts with each step down, so going from 2 to 0 takes two stretches of
            // 30 seconds.
            if (rung > 0 && whole_seconds(*fine_since) >= 30s) {
                fine_since = changed_at = now;
                target = rung - 1;
            }
        }
    }
    Step out;
    if (target != rung) {
        // Made before the rung is overwritten, since the text depends on the old one.
        out.status = ladder_text(target, rung);
        rung = target;
        sent_at = now;
        out.send = true;
    } else if (rung > 0 && (!sent_at || std::chrono::duration_cast<std::chrono::seconds>(now - *sent_at) >= 10s)) {
        // An eased rung is repeated every 10 seconds without a status; rung 0 is sent only when it
        // is reached.
        sent_at = now;
        out.send = true;
    }
    return out;
}

}  // namespace app
