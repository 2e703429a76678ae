#pragma once
// The "[perf]" log line of a shot task that took 250 ms or more: timings are for the log, not
// the operator's status line.
#include "obs/shots/obs_shot.h"
#include "obs/ui_event.h"

#include <chrono>
#include <string>

namespace obs {

// "[perf] {what} '{name}' took {}ms" when at least 250 ms passed since `since`; else nothing.
void report_time(const UiEventSender& events, const char* what, const std::string& name,
                 std::chrono::steady_clock::time_point since);
// The same for a task of one shot, named as its tile names it (a title without a name by its words).
void report_time(const UiEventSender& events, const char* what, const ObsShot& shot,
                 std::chrono::steady_clock::time_point since);

}  // namespace obs
