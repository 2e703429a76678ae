// The strip across the top of the main window: the menu row and, while OBS is not connected,
// the OBS version notice and the connection row.
#include "app/main_windows/top_panel.h"

#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/texts.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "process/child_process.h"
#include "ui/colors.h"

#include <fmt/format.h>

namespace app {

// Turns the verdict on the OBS found into the notice the panel draws, or nullopt for Fine. One
// generic lambda serves the alternatives through if constexpr, so a branch may use fields that
// others lack, such as n.os. The closing else takes whatever isn't named above it: a new
// alternative must have found and newest_tested, or get a branch of its own, to compile.
std::optional<VersionNotice> obs_version_notice(const private_obs::ObsVersionVerdict& verdict) {
    namespace v = private_obs::verdict;
    return std::visit(
        [](const auto& n) -> std::optional<VersionNotice> {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, v::Fine>) return std::nullopt;
            else if constexpr (std::is_same_v<T, v::NoVersion>)
                return VersionNotice{fmt::format(texts::notice_not_found, n.suggest), NoticeStyle::Warning, {}};
            else if constexpr (std::is_same_v<T, v::NeedsNewerOs>)
                return VersionNotice{fmt::format(texts::notice_cant_run, n.found, n.os, n.newest), NoticeStyle::Error, n.newest};
            else if constexpr (std::is_same_v<T, v::TooOld>)
                return VersionNotice{fmt::format(texts::notice_too_old, n.found, n.minimum), NoticeStyle::Error, {}};
            else
                return VersionNotice{fmt::format(texts::notice_newer, n.found, n.newest_tested), NoticeStyle::Weak, {}};
        },
        verdict);
}

}  // namespace app

void app::MainWindowsDesk::draw_top_panel() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    // A height of 0 makes ImGui fit the window to its content, so the strip grows while the notice
    // and connection row are drawn and shrinks once OBS is connected.
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, 0));
    ImGui::Begin("##top_panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_AlwaysAutoResize);

    // 1. The menu bar; "🖥 Show OBS" sits at its right end.
    menu_bar();

    // 2. While OBS is not connected: the version notice and the connection row.
    if (!ctx_.obs_control().is_connected()) {
        app::ui::separator(6);
        if (auto notice = app::obs_version_notice(obs_connection_.obs_view().obs_compat)) {
            switch (notice->style) {
            case app::NoticeStyle::Warning: app::ui::text(notice->text, colors::rgb(0xe6aa46)); break;
            case app::NoticeStyle::Error: app::ui::text(notice->text, colors::rgb(0xdc5050)); break;
            case app::NoticeStyle::Weak: app::ui::weak_text(notice->text); break;
            }
            // Filled for a NeedsNewerOs verdict alone, so the other notices get no button beside
            // their text.
            if (notice->get_version) {
                ImGui::SameLine();
                std::string hover = fmt::format(app::texts::get_obs_old_os_hover, *notice->get_version);
                if (app::ui::button(fmt::format(app::texts::get_obs_old_os, *notice->get_version), true, hover.c_str())) {
                    std::string url = fmt::format(app::texts::release_page, *notice->get_version);
                    // The URL is passed as an argument of its own, not as part of a shell command
                    // line. A failed start reaches the log only; the panel stays as it is.
                    if (!process::spawn({.argv = {"xdg-open", url}, .quiet = true}))
                        diagnostics::log(fmt::format("couldn't open {} in the browser", url));
                }
            }
        }
        obs_connection_.obs_connect_row();
    }
    // 3. The closing separator.
    app::ui::separator(6);
    ImGui::Dummy(ImVec2(0, 0));
    // Records the strip's bottom left corner: a strip at y 20 that is 60 high gives y 80. This has
    // to come before End, because GetWindowPos and GetWindowHeight read the window being drawn.
    hooks_.set_frame_anchor("top_panel_bottom", {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y + ImGui::GetWindowHeight()});
    ImGui::End();
}
