// The desk's dealings with the maker's service: the first-run ping each frame checks for, the
// set-up stages told once per machine, and the outcome of a bug report sent from a form.
// The settings record what was sent before anything is queued, so a lost ping never repeats.
#include "app/diagnostics/diagnostics_desk.h"

#include "base/build_info.h"
#include "app/diagnostics/diagnostics_summary.h"
#include "diagnostics/system_summary.h"
#include "settings/app_settings.h"
#include "web_services/bug_report.h"
#include "web_services/maker_service_client.h"
#include "web_services/telemetry.h"
#include "web_services/telemetry_origin.h"

#include <optional>
#include <string>
#include <utility>

namespace app {

namespace {

// Where a ping goes (the settings may name it; the shipped service otherwise) and this machine's
// identifier, when pings are allowed and both are known.
std::optional<std::pair<std::string, std::string>> ping_target(const settings::AppSettings& settings,
                                                                const DiagnosticsHooks& hooks) {
    if (!settings.send_install_ping) return std::nullopt;
    std::string origin = telemetry::ping_origin(settings.telemetry_origin, hooks.maker_service_origin());
    if (origin.empty()) return std::nullopt;
    auto device = hooks.machine_id();
    if (!device) return std::nullopt;
    return std::pair{std::move(origin), std::move(*device)};
}

}  // namespace

// With no service to tell (an empty origin) nothing is sent, so nothing is marked as sent.
void DiagnosticsDesk::first_run_ping() {
    const auto target = ping_target(context_.settings(), hooks_);
    if (!target) return;
    const auto& [origin, device] = *target;
    if (!context_.claim_first_run_ping(device)) return;
    telemetry::queue_ping(origin, telemetry::FirstRun{device, std::string(build_info::version)});
}

void DiagnosticsDesk::send_setup_milestone(telemetry::SetupMilestone stage) {
    const auto target = ping_target(context_.settings(), hooks_);
    if (!target) return;
    const auto& [origin, device] = *target;
    if (!context_.claim_setup_stage_ping(stage, device)) return;
    telemetry::queue_ping(origin, telemetry::SetupStage{device, stage});
}

void DiagnosticsDesk::send_bug_report(std::string source, const std::string& description,
                                      std::optional<std::string> contact_email, std::optional<std::string> summary) {
    std::string context = summary ? std::move(*summary) : diagnostics::system_summary(app::summary_inputs());
    if (source == "crash") context = "Auto-recovered after a crash\n" + context;
    bug_report_reply_ = std::string(bug_report::sending_text);
    auto report = bug_report::gather(std::move(source), std::move(context), description, std::move(contact_email),
                                     Sender<bug_report::SendResult>(bug_report_channel_));
    // The setting that names where the pings go names where reports go; one it refuses (clear
    // HTTP off this machine) sends nothing, and the frame shows the failure. A thread that could
    // not start has already answered with that failure too.
    bug_report::spawn_send(std::move(report),
                           telemetry::checked_origin(context_.settings().telemetry_origin,
                                                     hooks_.maker_service_origin(), "bug reports"));
}

void DiagnosticsDesk::bug_report_results() {
    for (auto& result : bug_report_channel_->drain()) {
        auto texts = bug_report::outcome_texts(result, maker_service::support_email);
        context_.set_status(std::move(texts.status_line), texts.is_error);
        bug_report_reply_ = std::move(texts.dialog_status);
    }
}

BugReportFields bug_report_fields(const BugReportForm& form) {
    BugReportFields fields;
    if (form.description.find_first_not_of(" \t\r\n") != std::string::npos) fields.description = form.description;
    if (form.email_on) fields.contact_email = form.email;
    return fields;
}

}  // namespace app
