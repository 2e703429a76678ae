// The Help menu: the sample show, updates, the crash logs of OBS and of Korvane, the Stream
// Health Report, the maker's pages and the diagnostics form.
#include "app/app.h"

#include "app/main_windows/menu_items.h"
#include "app/not_available.h"
#include "app/onboarding/open_link.h"
#include "app/onboarding/update_checks.h"
#include "app/settings_window/settings_window_state.h"
#include "app/ui/labels.h"
#include "diagnostics/crash_reports.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "private_obs/discovery.h"

#include <fmt/format.h>
#include <imgui.h>

namespace {

constexpr std::string_view default_web_site = "https://korvane.app";

// The maker's web site as set, without a trailing slash.
std::string web_site(const settings::AppSettings& settings) {
    std::string site(settings.maker_web_site.value_or(std::string(default_web_site)));
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

// "korvane.app" for "https://korvane.app": the address as the menu shows it.
std::string shown_address(std::string_view site) {
    if (auto scheme = site.find("://"); scheme != std::string_view::npos) site.remove_prefix(scheme + 3);
    return std::string(site);
}

void open_page(const std::string& url) {
    // Only https pages: a web-site setting of another scheme opens nothing.
    if (!app::open_https_link(url)) diagnostics::log(fmt::format("help: couldn't open {} in the browser", url));
}

}  // namespace

void App::help_menu() {
    // The crash reports and the sample show are looked for on disk once, as the menu opens, not
    // in every frame it stays open.
    static std::size_t crash_reports = 0;
    static bool sample_show_carried = false;
    if (ImGui::IsWindowAppearing()) {
        crash_reports = diagnostics::crash_report_count();
        sample_show_carried = private_obs::sample_show_path().has_value();
    }
    app::HelpMenuFacts facts;
    facts.sample_show_carried = sample_show_carried;
    if (updates_->offer) facts.update_version = updates_->offer->version;
    facts.crash_reports = crash_reports;
    facts.web_site = shown_address(web_site(settings_));
    if (auto action = app::draw_menu_items(app::help_menu_items(facts))) {
        ImGui::CloseCurrentPopup();
        help_menu_action(*action);
    }
}

void App::help_menu_action(app::MenuAction action) {
    using app::MenuAction;
    switch (action) {
        case MenuAction::SampleShow:
            app::log_path("chose: the sample show, from Help");
            open_sample_show();
            break;
        case MenuAction::UpdateAvailable:
        case MenuAction::CheckForUpdates: set_status(app::not_available_text("The Check for Updates window"), true); break;
        case MenuAction::ObsCrashLog:
            if (auto config = private_obs::obs_config_dir()) private_obs::reveal_in_finder(*config / "logs");
            else diagnostics::log("help: OBS's configuration folder is not known: no log folder to open");
            break;
        case MenuAction::KorvaneCrashReport:
            if (auto report = diagnostics::latest_crash_report()) private_obs::reveal_in_finder(*report);
            break;
        case MenuAction::StreamHealthReport:
            windows_.stream_health_report_open = true;
            // The report compares against OBS's settings as they are now.
            if (auto* handle = services_.obs->handle()) {
                handle->refresh_output_settings();
                handle->refresh_video_settings();
            }
            break;
        case MenuAction::QuickStartGuide: open_page(web_site(settings_) + "/docs/korvane-quick-start.pdf"); break;
        case MenuAction::UserManual: open_page(web_site(settings_) + "/docs/korvane-user-manual.pdf"); break;
        case MenuAction::WebSite: open_page(web_site(settings_) + "/"); break;
        case MenuAction::ReportProblem:
            windows_.settings_open = true;
            windows_.settings_tab = static_cast<std::uint8_t>(app::SettingsTab::Diagnostics);
            break;
        default: break;
    }
}
