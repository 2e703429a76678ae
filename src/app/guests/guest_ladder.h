#pragma once
// The guests' bitrate ladder: when OBS skips frames (rendering or output) in 3 of the last four
// 5-second windows, the guests' pictures are eased one rung at a time (0 as usual, 1 half the
// bitrate, 2 silent guests as stills), at most a rung per 10 seconds after 5 seconds behind;
// 30 seconds of keeping up steps one rung down. The rung never leaves 0..2.
#include "app/status_line.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct FrameCounters {
    std::uint32_t render_skipped = 0, render_total = 0, output_skipped = 0, output_total = 0;
    bool operator==(const FrameCounters&) const = default;
};

// A whole decimal 0..255 with an optional "+", capped at 2; anything else none.
std::optional<std::uint8_t> forced_rung(std::optional<std::string_view> text);

struct GuestLadder {
    std::uint8_t rung = 0;
    std::deque<std::pair<Clock::time_point, FrameCounters>> samples;
    std::optional<Clock::time_point> behind_since, fine_since, changed_at, sent_at;

    struct Step {
        bool send = false;                 // send the rung to the director page
        std::optional<std::string> status; // the rung changed: its text
    };
    // One frame's check while OBS is connected; `forced` skips the measuring.
    Step step(const FrameCounters& counters, Clock::time_point now, std::optional<std::uint8_t> forced);
    // Whether 3 of the four 5-second windows lost 1 % of their frames or more.
    bool behind(Clock::time_point now) const;
};

// The status text of reaching `rung` from `from`.
std::string ladder_text(std::uint8_t rung, std::uint8_t from);

}  // namespace app
