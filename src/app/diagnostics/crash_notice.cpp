// The previous run's crash: the flag the restarted program carries, the crash the last run left
// a note of, the report written because of either, and the notice at the top of the window that
// says so until it is dismissed.
#include "app/diagnostics/diagnostics_desk.h"

#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "diagnostics/report.h"
#include "obs_crash/obs_crash.h"
#include "private_obs/discovery.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace app {

void DiagnosticsDesk::check_previous_run(const std::vector<std::string>& args, bool start_process_services) {
    recovered_from_crash_ = std::find(args.begin(), args.end(), diagnostics::recovered_flag) != args.end();
    if (!start_process_services) return;
    if (auto notice = obs_crash::check_app_crash(static_cast<std::int64_t>(std::time(nullptr))))
        crash_notice_ = notice->notice;
    if (crash_notice_ || recovered_from_crash_) {
        started_after_crash_ = true;
        if (auto report = diagnostics::export_report("Auto-recovered after a crash")) crash_report_ = report->string();
        else diagnostics::log(fmt::format("couldn't write the report after a crash: {}", report.error()));
    }
}

void DiagnosticsDesk::draw_crash_notice() {
    if (!(started_after_crash_ || recovered_from_crash_) || !crash_notice_shown_) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x / 2, viewport->WorkPos.y + 8),
                            ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(90 / 255.0f, 55 / 255.0f, 20 / 255.0f, 1.0f));
    ImGui::Begin("⚠ Korvane restarted", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    ui::text(crash_notice_.value_or("⚠ Korvane restarted after a crash — a diagnostic report is ready."));
    if (crash_report_) {
        ImGui::SameLine();
        if (ui::button("Show Log", true, crash_report_->c_str())) private_obs::reveal_in_finder(*crash_report_);
    }
    ImGui::SameLine();
    if (ui::button("✕ Dismiss")) crash_notice_shown_ = false;

    send_diagnostics_button(shown_diagnostics_summary(), "crash");
    ImGui::End();
    ImGui::PopStyleColor();
}

}  // namespace app
