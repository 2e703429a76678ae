#pragma once
// How long a scene job took, reported when it was slow enough to notice.
#include "obs/ui_event.h"

#include <chrono>
#include <cstdint>
#include <string_view>

namespace obs {

inline constexpr std::int64_t slow_scene_job_ms = 250;

// The whole milliseconds between two instants, rounded down.
inline std::int64_t whole_ms_between(std::chrono::steady_clock::time_point from,
                                     std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// Logs "[perf] {what} took {}ms" when 250 ms or more have passed since `started`.
void report_if_slow(const UiEventSender& events, std::string_view what, std::chrono::steady_clock::time_point started);

}  // namespace obs
