// The App's dealings with the maker's service: the first-run ping each frame checks for, the
// set-up stages told once per machine, and the outcome of a bug report sent from the dialog.
// The settings record what was sent before anything is queued, so a lost ping never repeats.
#include "app/app.h"

#include "build_info.h"
#include "bug_report.h"
#include "diagnostics/system_summary.h"
#include "maker_service.h"
#include "telemetry.h"

namespace {

std::optional<std::string> this_machine(const app::Services& services) {
    return services.machine_id ? services.machine_id() : telemetry::machine_id();
}

}  // namespace

// With no service to tell (an empty origin) nothing is sent, so nothing is marked as sent.
void App::first_run_ping() {
    if (!settings_.send_install_ping || services_.maker_service_origin.empty()) return;
    auto device = this_machine(services_);
    if (!device) return;
    if (!telemetry::claim_first_run(true, settings_.install_ping_sent_for, settings_.install_ping_sent_version, *device,
                                    build_info::version))
        return;
    save_settings();
    telemetry::queue_ping(services_.maker_service_origin, telemetry::FirstRun{*device, std::string(build_info::version)});
}

void App::send_setup_milestone(telemetry::SetupMilestone stage) {
    if (!settings_.send_install_ping || services_.maker_service_origin.empty()) return;
    auto device = this_machine(services_);
    if (!device) return;
    if (!telemetry::claim_setup_stage(true, settings_.setup_stages_sent, stage, *device)) return;
    save_settings();
    telemetry::queue_ping(services_.maker_service_origin, telemetry::SetupStage{*device, stage});
}

void App::send_bug_report(std::string source, const std::string& description, std::optional<std::string> contact_email) {
    std::string context = diagnostics::system_summary(diagnostics::private_obs_inputs());
    if (source == "crash") context = "Auto-recovered after a crash\n" + context;
    bug_report_reply_ = std::string(bug_report::sending_text);
    auto report = bug_report::gather(std::move(source), std::move(context), description, std::move(contact_email),
                                     Sender<bug_report::SendResult>(bug_report_channel_));
    // A thread that could not start has already answered with the failure the frame shows.
    bug_report::spawn_send(std::move(report), services_.maker_service_origin);
}

void App::bug_report_results() {
    for (auto& result : bug_report_channel_->drain()) {
        auto texts = bug_report::outcome_texts(result, maker_service::support_email);
        set_status(std::move(texts.status_line), texts.is_error);
        bug_report_reply_ = std::move(texts.dialog_status);
    }
}
