#pragma once
// UTC time stamps in the forms the log, reports and file names use, and the local clock.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace time_stamp {

using Clock = std::chrono::system_clock;

// "2025-03-07 14:05:09Z"
std::string utc(Clock::time_point when);
std::string utc_now();
// "20250307-140509", for file names that sort in time order.
std::string compact(Clock::time_point when);
// The local time of day: "14:05", or "14:05:09" with seconds.
std::string local_clock(Clock::time_point when, bool with_seconds);
// Whole seconds since the Unix epoch.
std::int64_t unix_seconds(Clock::time_point when);
std::int64_t unix_now();
// Reads the "2025-03-07 14:05:09Z" form back; none for anything else or an impossible date.
std::optional<Clock::time_point> parse_utc(std::string_view text);

}  // namespace time_stamp
