// Settings › "🩺 Diagnostics": what is kept and sent, the note on what the operator was doing,
// the summary with the send button, and the report saved beside the logs.
#include "app/desk_context.h"
#include "app/settings_window/settings_window_desk.h"
#include "app/status_line.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"

#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"
#include "diagnostics/report.h"
#include "private_obs/discovery.h"
#include "ui/colors.h"
#include "web_services/maker_service_client.h"

#include <fmt/format.h>
#include <imgui.h>

#include <array>
#include <cstdio>

// Draws the tab from top to bottom each frame. The note and the summary live behind hooks_, so
// this method keeps no state between frames.
void app::SettingsWindowDesk::settings_diagnostics_tab() {
    app::ui::text("Diagnostics:", std::nullopt, fonts::TextStyle::Heading);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 530);
    app::ui::text(fmt::format("Korvane keeps a small local activity log, and saves a crash report if it ever closes "
                              "unexpectedly. Nothing leaves this machine on its own. Sending goes to {} over HTTPS — "
                              "you'll see exactly what's included before anything is transmitted.",
                              maker_service::support_email));
    ImGui::PopTextWrapPos();
    // The count is taken anew on every frame and the line is left out at zero. One report reads "1
    // crash report stored", two read "2 crash reports stored".
    if (const auto crashes = diagnostics::crash_report_count(); crashes > 0)
        app::ui::text(fmt::format("⚠ {} crash report{} stored from previous sessions — they'll be included.", crashes,
                                  crashes == 1 ? "" : "s"),
                      colors::rgb(0xe6b45a));

    ImGui::Dummy(ImVec2(0, 8));
    app::ui::text("What were you doing? (optional)");
    // The buffer is refilled from the stored note on every frame and holds 2047 bytes plus the
    // terminator; snprintf cuts off a longer note.
    std::array<char, 2048> buffer{};
    // The note goes in as an argument to "%s", so a percent sign typed by the user stays plain
    // text.
    std::snprintf(buffer.data(), buffer.size(), "%s", hooks_.report_note().c_str());
    if (ImGui::InputTextMultiline("##diagnostics_note", buffer.data(), buffer.size(), ImVec2(530, 60)))
        hooks_.set_report_note(buffer.data());

    // The box and the send button take the same string, which keeps the text on screen and the
    // text handed over for sending identical.
    const std::string& summary = hooks_.shown_diagnostics_summary();
    // ImGui wants EndChild after BeginChild whatever it returned, so the result isn't tested.
    ImGui::BeginChild("##diagnostics_summary", ImVec2(530, 180), true);
    app::ui::text(summary);
    ImGui::EndChild();
    hooks_.send_diagnostics_button(summary, "manual_app");

    ImGui::Dummy(ImVec2(0, 12));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 8));
    if (app::ui::button("📂 Save Report & Open Logs Folder")) {
        // The export takes diagnostics_summary(), not the shown summary used above, so the two
        // texts may differ.
        auto report = diagnostics::export_report(hooks_.diagnostics_summary());
        if (report) {
            ctx_.say(fmt::format("Diagnostic report exported: {}", report->string()));
            private_obs::reveal_in_finder(*report);
            hooks_.report_saved(*report);
        } else {
            // A failed export still opens the logs folder when there is one, and the error goes to
            // the status line.
            ctx_.set_status(fmt::format("Diagnostic report export failed: {}", report.error()), true);
            if (auto logs = diagnostics::log_dir()) private_obs::reveal_in_finder(*logs);
        }
    }
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 530);
    app::ui::text(fmt::format("Writes a fresh report into the logs folder and opens it, so you can read it first — or "
                              "attach it to an email to {} yourself.",
                              maker_service::support_email));
    ImGui::PopTextWrapPos();
    // The path is shortened only while the privacy setting is on and the paths haven't been
    // revealed, the same rule the path fields follow.
    if (const auto& latest = hooks_.latest_report())
        app::ui::text(fmt::format("Latest report: {}", app::display_path(*latest, ctx_.settings().mask_private_info && !hooks_.paths_revealed(),
                                                                          app::home_dir_text())));
}
