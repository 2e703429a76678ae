// The App's dealings with the maker's service: the first-run ping each frame checks for, the
// set-up stages told once per machine, and the outcome of a bug report sent from the crash
// notice's form, which says after a crash that there was one until it is dismissed.
// The settings record what was sent before anything is queued, so a lost ping never repeats.
#include "app/app.h"
#include "app/diagnostics/diagnostics_desk.h"
#include "app/ui/widgets.h"
#include "private_obs/discovery.h"

#include "base/build_info.h"
#include "diagnostics/system_summary.h"
#include "web_services/bug_report.h"
#include "web_services/maker_service.h"
#include "web_services/telemetry.h"
#include "web_services/telemetry_origin.h"

#include <imgui.h>



namespace {

std::optional<std::string> this_machine(const app::Services& services) {
    return services.machine_id ? services.machine_id() : telemetry::machine_id();
}

// The settings may name where the pings go; the shipped service otherwise.
std::string ping_origin_of(const settings::AppSettings& settings, const app::Services& services) {
    return telemetry::ping_origin(settings.telemetry_origin, services.maker_service_origin);
}

}  // namespace

// With no service to tell (an empty origin) nothing is sent, so nothing is marked as sent.
void App::first_run_ping() {
    if (!settings_.send_install_ping) return;
    const std::string origin = ping_origin_of(settings_, services_);
    if (origin.empty()) return;
    auto device = this_machine(services_);
    if (!device) return;
    if (!telemetry::claim_first_run(true, settings_.install_ping_sent_for, settings_.install_ping_sent_version, *device,
                                    build_info::version))
        return;
    save_settings();
    telemetry::queue_ping(origin, telemetry::FirstRun{*device, std::string(build_info::version)});
}

void App::send_setup_milestone(telemetry::SetupMilestone stage) {
    if (!settings_.send_install_ping) return;
    const std::string origin = ping_origin_of(settings_, services_);
    if (origin.empty()) return;
    auto device = this_machine(services_);
    if (!device) return;
    if (!telemetry::claim_setup_stage(true, settings_.setup_stages_sent, stage, *device)) return;
    save_settings();
    telemetry::queue_ping(origin, telemetry::SetupStage{*device, stage});
}

void App::send_bug_report(std::string source, const std::string& description, std::optional<std::string> contact_email,
                          std::optional<std::string> summary) {
    std::string context = summary ? std::move(*summary) : diagnostics::system_summary(diagnostics::private_obs_inputs());
    if (source == "crash") context = "Auto-recovered after a crash\n" + context;
    bug_report_reply_ = std::string(bug_report::sending_text);
    auto report = bug_report::gather(std::move(source), std::move(context), description, std::move(contact_email),
                                     Sender<bug_report::SendResult>(bug_report_channel_));
    // The setting that names where the pings go names where reports go; one it refuses (clear
    // HTTP off this machine) sends nothing, and the frame shows the failure. A thread that could
    // not start has already answered with that failure too.
    bug_report::spawn_send(std::move(report),
                           telemetry::checked_origin(settings_.telemetry_origin, services_.maker_service_origin,
                                                     "bug reports"));
}

void App::bug_report_results() {
    for (auto& result : bug_report_channel_->drain()) {
        auto texts = bug_report::outcome_texts(result, maker_service::support_email);
        set_status(std::move(texts.status_line), texts.is_error);
        bug_report_reply_ = std::move(texts.dialog_status);
    }
}

namespace app {

BugReportFields bug_report_fields(const BugReportForm& form) {
    BugReportFields fields;
    if (form.description.find_first_not_of(" \t\r\n") != std::string::npos) fields.description = form.description;
    if (form.email_on) fields.contact_email = form.email;
    return fields;
}

}  // namespace app

void App::draw_crash_notice() {
    if (!(started_after_crash_ || recovered_from_crash_) || !crash_notice_shown_) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x / 2, viewport->WorkPos.y + 8),
                            ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(90 / 255.0f, 55 / 255.0f, 20 / 255.0f, 1.0f));
    ImGui::Begin("⚠ Korvane restarted", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    app::ui::text(crash_notice_.value_or("⚠ Korvane restarted after a crash — a diagnostic report is ready."));
    if (crash_report_) {
        ImGui::SameLine();
        if (app::ui::button("Show Log", true, crash_report_->c_str())) private_obs::reveal_in_finder(*crash_report_);
    }
    ImGui::SameLine();
    if (app::ui::button("✕ Dismiss")) crash_notice_shown_ = false;

    diagnostics_desk().send_diagnostics_button(diagnostics_desk().shown_diagnostics_summary(), "crash");
    ImGui::End();
    ImGui::PopStyleColor();
}
