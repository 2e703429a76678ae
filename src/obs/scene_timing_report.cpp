/*
 * Logs how long a scene job ran, measured on the steady clock so that wall-clock changes can't
 * distort it.
 */
#include "obs/scene_timing_report.h"

#include <fmt/format.h>

namespace obs {

void report_if_slow(const UiEventSender& events, std::string_view what, std::chrono::steady_clock::time_point started) {
    auto ms = whole_ms_between(started, std::chrono::steady_clock::now());
    if (ms >= slow_scene_job_ms) events.send(ui_event::Log{fmt::format("[perf] {} took {}ms", what, ms)});
}

}  // namespace obs
