// The Help menu: the sample show, updates, the crash logs of OBS and of Korvane, the Stream
// Health Report, the maker's pages and the diagnostics form.
#include "app/desk_hooks/update_checks_state.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/settings_window_port.h"

#include "app/desk_hooks/stream_health_state.h"
#include "app/main_windows/menu_items.h"
#include "app/not_available.h"
#include "app/ui/open_link.h"
#include "web_services/telemetry_origin.h"
#include "app/ui/labels.h"
#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "private_obs/discovery.h"

#include <fmt/format.h>
#include <imgui.h>

// Ends in a single message: a failed opening, a likely offline computer, or success. The page is
// tried before the connection is looked at, so being offline only changes what is said afterwards;
// it doesn't stop the browser from being asked.
void app::MainWindowsDesk::open_help_page(std::string_view what, const std::string& url) {
    // Only https pages: a web-site setting of another scheme opens nothing.
    if (!app::open_https_link(url)) {
        diagnostics::log(fmt::format("help: couldn't open {} in the browser", url));
        return ctx_.set_status(fmt::format("Couldn't open {} in a browser: {} is no https page, or xdg-open couldn't start.",
                                      what, url),
                          true);
    }
    // The answer is an optional: only a definite false counts as offline. While it is still
    // unknown the optional is empty, which isn't equal to false, and the plain message below is
    // used. Testing with ! instead would turn "unknown" into "offline".
    if (hooks_.internet_reachable() == false)
        return ctx_.set_status(fmt::format("This computer seems to be offline, and {} is on the web ({}): the browser may "
                                      "not be able to show it.",
                                      what, url),
                          true);
    ctx_.say(fmt::format("Opening {} in the browser: {}", what, url));
}

// Must run between BeginPopup and EndPopup, as menu_bar calls it: both IsWindowAppearing and
// CloseCurrentPopup act on the popup being built. Each frame gathers the facts, turns them into
// items and draws those; a chosen item goes on to help_menu_action.
void app::MainWindowsDesk::help_menu() {
    // The crash reports and the sample show are looked for on disk once, as the menu opens, not
    // in every frame it stays open.
    static std::size_t crash_reports = 0;
    // Static, so that the answers found in the menu's first frame last through the later ones. A
    // crash report written while the menu is open is counted at its next opening.
    static bool sample_show_carried = false;
    if (ImGui::IsWindowAppearing()) {
        crash_reports = diagnostics::crash_report_count();
        sample_show_carried = private_obs::sample_show_path().has_value();
    }
    app::HelpMenuFacts facts;
    facts.sample_show_carried = sample_show_carried;
    // The version is filled in only when there is an offer; otherwise the field keeps its default.
    if (hooks_.update_checks().offer) facts.update_version = hooks_.update_checks().offer->version;
    facts.crash_reports = crash_reports;
    facts.web_site = app::shown_address(app::maker_web_site(ctx_.settings().maker_web_site));
    // Holds an action only in a frame where an item was chosen. The popup is closed before the
    // action runs, while Help is still the current popup.
    if (auto action = app::draw_menu_items(app::help_menu_items(facts))) {
        ImGui::CloseCurrentPopup();
        help_menu_action(*action);
    }
}

void app::MainWindowsDesk::help_menu_action(app::MenuAction action) {
    using app::MenuAction;
    switch (action) {
        case MenuAction::SampleShow:
            app::log_path("chose: the sample show, from Help");
            open_sample_show();
            break;
        case MenuAction::WelcomeTour:
            app::log_path("chose: take the tour, from Help");
            hooks_.start_welcome_tour();
            break;
        case MenuAction::UpdateAvailable:
            // With no release to open, the click becomes a fresh check through the fallthrough
            // below, so it isn't lost.
            if (hooks_.open_update_offer()) break;
            [[fallthrough]];
        case MenuAction::CheckForUpdates:
            // The update origin is read from the settings at the click, so a changed setting
            // counts from the next check on.
            hooks_.check_for_updates(self_update::manifest_location(telemetry::checked_origin(
                ctx_.settings().update_origin, hooks_.update_service_origin(), "update checks")));
            break;
        case MenuAction::ObsCrashLog: {
            const auto config = private_obs::obs_config_dir();
            if (!config) {
                ctx_.set_status("OBS's configuration folder isn't known on this computer, so there is no log folder to open.",
                           true);
                break;
            }
            const auto logs = *config / "logs";
            std::error_code error;
            // The error_code overload reports trouble through its argument and doesn't throw. A
            // folder that is missing and one that can't be examined both give false and take this
            // branch.
            if (!std::filesystem::is_directory(logs, error)) {
                ctx_.say(fmt::format("OBS hasn't written a log on this computer yet: {} isn't there.", logs.string()));
                break;
            }
            // Said as well as shown: where no file manager opens, the path is still there to copy.
            private_obs::reveal_in_finder(logs);
            ctx_.say(fmt::format("OBS's logs are in {}", logs.string()));
            break;
        }
        case MenuAction::KorvaneCrashReport:
            // The report is looked up again here because the menu's count dates from its opening.
            // When none is found, nothing is opened or said.
            if (auto report = diagnostics::latest_crash_report()) {
                private_obs::reveal_in_finder(*report);
                ctx_.say(fmt::format("Korvane's newest crash report: {}", report->string()));
            }
            break;
        case MenuAction::StreamHealthReport:
            // Only the flag is set here, so the report opens without OBS too; the refreshes below
            // are skipped when there is no handle.
            windows_.stream_health_report_open = true;
            // The report compares against OBS's settings as they are now.
            if (auto* handle = ctx_.obs_control().handle()) {
                handle->refresh_output_settings();
                handle->refresh_video_settings();
            }
            break;
        case MenuAction::QuickStartGuide: windows_.quick_start_open = true; break;
        case MenuAction::UserManual:
            open_help_page("the User Manual", app::user_manual_address(ctx_.settings().maker_web_site));
            break;
        case MenuAction::WebSite:
            // One setting gives both arguments: its shown form is the name used in the messages,
            // and the full address with a closing slash is what gets opened.
            open_help_page(app::shown_address(app::maker_web_site(ctx_.settings().maker_web_site)),
                           app::maker_web_site(ctx_.settings().maker_web_site) + "/");
            break;
        case MenuAction::ReportProblem:
            settings_window_.open_settings_window(app::SettingsTab::Diagnostics);
            break;
        // MenuAction also serves the File menu, so values that have no case here are ignored.
        default: break;
    }
}
