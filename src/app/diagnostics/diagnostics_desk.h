#pragma once
// The diagnostics desk: the summary as it may be shown and sent (home folder and secrets
// masked), OBS's version read on a thread of its own for it, the summary a window shows each
// frame, and "📤 Send Diagnostics to Support" with its form, which Settings › Diagnostics and
// the crash notice share. It keeps the dealings with the maker's service (the first-run ping,
// the set-up stages, bug reports and their outcome) and the previous run's crash with its
// notice. The facts of the rest of the window it asks of DiagnosticsHooks.
//
//     app::DiagnosticsDesk diagnostics(context, hooks);
//     const auto& summary = diagnostics.shown_diagnostics_summary();
//     diagnostics.send_diagnostics_button(summary, "manual_app");
//     diagnostics.bug_report_results();  // every frame
#include "app/desk_context.h"
#include "app/diagnostics/bug_report_form.h"
#include "base/channel.h"
#include "web_services/bug_report.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace telemetry {
enum class SetupMilestone;
}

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
    // The maker's service that bug reports and set-up pings go to (empty: nothing is sent), and
    // this machine's identifier.
    virtual std::string maker_service_origin() const = 0;
    virtual std::optional<std::string> machine_id() const = 0;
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

    // The report form Settings › Diagnostics and the crash notice share, and the operator's note
    // typed into it.
    const BugReportForm& bug_report_form() const { return bug_report_form_; }
    void set_report_note(std::string note) { bug_report_form_.description = std::move(note); }
    // The report "📂 Save Report & Open Logs Folder" saved last.
    const std::optional<std::filesystem::path>& latest_report() const { return latest_report_; }
    void note_report_saved(std::filesystem::path report) { latest_report_ = std::move(report); }

    // The maker's service (maker_service.cpp): the first-run ping each frame checks for, a set-up
    // stage reached, told once per machine when pings are allowed; a bug report, whose outcome
    // the frame takes in and the form shows. `summary` is the report's description of the desk;
    // the machine's own lines without one.
    void first_run_ping();
    void send_setup_milestone(telemetry::SetupMilestone stage);
    void send_bug_report(std::string source, const std::string& description, std::optional<std::string> contact_email,
                         std::optional<std::string> summary = std::nullopt);
    void bug_report_results();
    const std::optional<std::string>& bug_report_reply() const { return bug_report_reply_; }

    // The previous run's crash (crash_notice.cpp): looked for as the App starts (a run that only
    // tests starts no process services and writes no report), and the notice at the top of the
    // window, with its bug-report form, until dismissed.
    void check_previous_run(const std::vector<std::string>& args, bool start_process_services);
    bool recovered_from_crash() const { return recovered_from_crash_; }
    bool started_after_crash() const { return started_after_crash_; }
    void draw_crash_notice();

private:
    Clock::time_point now() const { return context_.now(); }

    DeskContext& context_;
    DiagnosticsHooks& hooks_;
    BugReportForm bug_report_form_;
    std::optional<std::filesystem::path> latest_report_;
    struct ShownSummary {
        std::optional<std::string> text;
        int frame = -2;  // the last frame that showed it
        bool version_known = false;
    } shown_summary_;
    std::shared_future<std::optional<std::string>> obs_version_reading_;
    std::string obs_version_read_for_;
    // The summary's machine part and when it was built: kept 5 seconds.
    std::optional<std::pair<Clock::time_point, std::string>> diagnostics_machine_cache_;
    std::shared_ptr<Channel<bug_report::SendResult>> bug_report_channel_ =
        std::make_shared<Channel<bug_report::SendResult>>();
    std::optional<std::string> bug_report_reply_;
    bool recovered_from_crash_ = false;
    bool started_after_crash_ = false;
    std::optional<std::string> crash_notice_;
    std::optional<std::string> crash_report_;
    bool crash_notice_shown_ = true;  // until dismissed, while there is a crash to tell of
};

}  // namespace app
