/*
 * Sends a log event for a task that ran long, timed on the steady clock, which changes to the
 * system time don't affect.
 */
#include "obs/shots/perf_report.h"

namespace obs {

void report_time(const UiEventSender& events, const char* what, const std::string& name,
                 std::chrono::steady_clock::time_point since) {
    // The cast drops fractions, so 249.9 ms counts as 249 and sends nothing.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
    if (ms >= 250)
        events.send(ui_event::Log{"[perf] " + std::string(what) + " '" + name + "' took " + std::to_string(ms) + "ms"});
}

void report_time(const UiEventSender& events, const char* what, const ObsShot& shot,
                 std::chrono::steady_clock::time_point since) {
    report_time(events, what, shot.said_name(), since);
}

}  // namespace obs
