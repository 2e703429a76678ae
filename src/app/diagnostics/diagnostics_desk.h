#pragma once
// The diagnostics desk: the summary as it may be shown and sent (home folder and secrets
// masked), OBS's version read on a thread of its own for it, the summary a window shows each
// frame, and "📤 Send Diagnostics to Support" with its form, which Settings › Diagnostics and
// the crash notice share. The facts of the rest of the window and the sending itself it asks
// of DiagnosticsHooks.
//
//     app::DiagnosticsDesk diagnostics(context, hooks);
//     const auto& summary = diagnostics.shown_diagnostics_summary();
//     diagnostics.send_diagnostics_button(summary, "manual_app");
#include "app/desk_context.h"
#include "app/main_windows/bug_report_form.h"

#include <future>
#include <optional>
#include <string>
#include <utility>

namespace app {

class ObsReadiness;
struct DiagnosticsFacts;
struct ObsView;
struct Readiness;

class DiagnosticsHooks {
public:
    virtual ~DiagnosticsHooks() = default;
    // What the rest of the window tells of itself in the summary: OBS, the staging, the sound,
    // the monitors, the guests and the show's state.
    virtual void add_window_facts(DiagnosticsFacts& facts) const = 0;
    // OBS as this run knows it, the OBS program found and the check that asks it its version.
    virtual const ObsView& obs_view() const = 0;
    virtual const Readiness& readiness() const = 0;
    virtual ObsReadiness& obs_readiness() = 0;
    // OBS's plugin folder, and the folder OBS records into (none: not known).
    virtual std::string obs_plugins_folder() const = 0;
    virtual std::optional<std::string> record_directory() = 0;
    // A bug report to the maker's service, and the outcome the button shows below it.
    virtual void send_bug_report(std::string source, const std::string& description,
                                 std::optional<std::string> contact_email, std::optional<std::string> summary) = 0;
    virtual const std::optional<std::string>& bug_report_reply() const = 0;
};

class DiagnosticsDesk {
public:
    DiagnosticsDesk(DeskContext& context, DiagnosticsHooks& hooks) : context_(context), hooks_(hooks) {}

    // The diagnostics summary as it may be shown and sent, home folder and secrets masked; `_with`
    // reads another folder as OBS's plugin folder.
    std::string diagnostics_summary();
    std::string diagnostics_summary_with(const std::string& plugins_folder);
    // The summary as a window shows it each frame: made once as the window opens, and again once
    // OBS's version, read on a thread of its own, is known.
    const std::string& shown_diagnostics_summary();
    // OBS's version as the found OBS program tells it: none until its run on another thread ends.
    std::optional<std::string> located_obs_version();
    // "📤 Send Diagnostics to Support", its form while open and the outcome below it.
    void send_diagnostics_button(const std::string& summary, const std::string& reason);

    BugReportForm bug_report_form;  // Settings › Diagnostics and the crash notice

private:
    Clock::time_point now() const { return context_.now(); }

    DeskContext& context_;
    DiagnosticsHooks& hooks_;
    struct ShownSummary {
        std::optional<std::string> text;
        int frame = -2;  // the last frame that showed it
        bool version_known = false;
    } shown_summary_;
    std::shared_future<std::optional<std::string>> obs_version_reading_;
    std::string obs_version_read_for_;
    // The summary's machine part and when it was built: kept 5 seconds.
    std::optional<std::pair<Clock::time_point, std::string>> diagnostics_machine_cache_;
};

}  // namespace app
