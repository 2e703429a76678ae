// The Settings window's Advanced tab: Korvane's own OBS with its install button, the ffmpeg
// override, the image model and token, the Korvane mark picture, the browser of the room pages and the NDI notice.
#include "app/controllers.h"
#include "app/settings_window/settings_window_desk.h"

#include "app/desk_context.h"
#include "app/desk_hooks/onboarding_facts.h"
#include "app/ui/open_link.h"
#include "app/ui/setup_rows.h"
#include "app/settings_window/settings_texts.h"
#include "app/ui/pick_lists.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "base/text_lines.h"
#include "private_obs/folders.h"
#include "private_obs/install_row.h"
#include "ui/colors.h"
#include "vdo_ninja/app_browser.h"

#include <fmt/format.h>
#include <imgui.h>

#include <filesystem>

namespace t = app::texts::settings_window;

namespace {

// The wrap edge is 520 pixels right of the current cursor, so it moves with the indentation. Push
// and pop have to stay paired around the text, or the wrap would carry over to the widgets drawn
// after it.
void wrapped_line(const std::string& line) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 520);
    app::ui::text(line);
    ImGui::PopTextWrapPos();
}

}  // namespace

void app::SettingsWindowDesk::settings_advanced_tab() {
    // Polled before private_obs_row reads the install job, its progress and its error, so a change
    // the poll brings in is drawn in the same frame.
    hooks_.poll_obs_install();
    app::ui::text("Korvane's OBS:", std::nullopt, fonts::TextStyle::Heading);
    private_obs_row();
    ImGui::Dummy(ImVec2(0, 15));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, 10));

    app::ui::text("ffmpeg path override:", std::nullopt, fonts::TextStyle::Heading);
    wrapped_line(t::ffmpeg_override_line);
    ffmpeg_path_row();
    ImGui::Separator();

    // The text fields below edit this pending copy by reference and leave ctx_.settings() alone.
    // The browser choice further down differs: it goes to ctx_.set_director_browser as soon as it
    // is picked.
    auto& pending = settings_window_.pending;
    app::ui::text(t::ai_heading, std::nullopt, fonts::TextStyle::Heading);
    wrapped_line(t::ai_token_line);
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::text("Model / endpoint override:");
    wrapped_line(t::model_override_line);
    app::ui::text_field("model-override", pending.ai_model_override, 280, t::default_image_model);
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::text("API token:");
    wrapped_line(t::token_where_line);
    app::ui::secret_field("api-token", pending.hf_api_token, 280);
    ImGui::Dummy(ImVec2(0, 6));
    app::ui::text("Korvane AI credential:");
    wrapped_line(t::hosted_credential_line);
    app::ui::secret_field("hosted-credential", pending.image_service_credential, 280);
    ImGui::Separator();

    app::ui::text(t::mark_picture_heading, std::nullopt, fonts::TextStyle::Heading);
    wrapped_line(t::mark_picture_line);
    // The result is dropped on purpose of the call: the text is already in pending.mark_picture,
    // and no check follows the end of an edit as it does for the media folder.
    path_field("mark-picture", pending.mark_picture);
    ImGui::Separator();

    app::ui::text("Live guests:", std::nullopt, fonts::TextStyle::Heading);
    ImGui::Dummy(ImVec2(0, 6));
    director_browser_row();
    ImGui::Separator();

    app::ui::text(t::ndi_notice);
    ImGui::SameLine();
    if (app::ui::selectable("ndi.video", colors::rgb(0x89b4fa)))
        app::open_https_link(t::ndi_site);
}

// Collects the install job, the connection state and the located OBS, and hands them to
// private_obs::install_row, which decides the label and whether there is a button. This method
// only draws the answer and starts the install on a click.
void app::SettingsWindowDesk::private_obs_row() {
    const auto& card = hooks_.onboarding();
    auto& package = settings_window_.obs_package;
    const bool running = card.obs_install_job != nullptr;
    const auto& obs = hooks_.obs_view();
    // A connection still being made counts as busy too, not just an established one.
    const bool busy = ctx_.obs_control().is_connected() || obs.connecting;
    const auto program = private_obs::app_path();
    // Without a build of Korvane's own, the row names the OBS it runs.
    std::optional<private_obs::SystemObs> system_obs;
    if (const auto& found = hooks_.readiness().located_app) {
        // The package lookup is kept together with the path it was made for, because this runs on
        // every frame the tab is drawn. It is repeated only when the located path differs from the
        // stored one.
        if (!package || package->first != *found) package = std::pair{*found, private_obs::debian_package_of(*found)};
        system_obs = private_obs::SystemObs{
            *found, obs.obs_version ? std::optional(app::release_version(*obs.obs_version)) : std::nullopt,
            package->second};
    }
    // When there is no app path, install_row gets an empty path in its place.
    const auto row = private_obs::install_row(card.obs_install_progress, running, hooks_.readiness().obs_install_error,
                                              card.private_obs_state, busy, program.value_or(std::filesystem::path()),
                                              system_obs);
    // Without a button the label starts the line itself, which is why SameLine sits inside this
    // branch.
    if (row.button) {
        if (app::ui::button(*row.button, row.button_enabled, row.button_hover.c_str())) hooks_.start_obs_install();
        ImGui::SameLine();
    }
    app::ui::text(row.label, std::nullopt, fonts::TextStyle::Body,
                  row.label_hover.empty() ? nullptr : row.label_hover.c_str());
}

void app::SettingsWindowDesk::director_browser_row() {
    app::ui::text("Room pages open in:");
    ImGui::SameLine();
    std::vector<app::ui::PickChoice> browsers;
    for (const auto& [name, path] : vdo_ninja::installed_app_browsers())
        browsers.push_back({name, text_lines::lossy_utf8(path.string())});
    std::string shown;
    std::error_code ec;
    const auto& settings = ctx_.settings();
    const auto& stored = settings.director_browser;
    // A stored browser is named only while its file still exists. The error_code overload makes a
    // failed check count as false instead of throwing, and the text then falls back: with a first
    // installed browser labelled "A" it reads "Automatic (A)", with none installed it names the
    // default browser.
    if (stored && std::filesystem::is_regular_file(*stored, ec)) shown = vdo_ninja::browser_display_name(*stored);
    else if (!browsers.empty()) shown = fmt::format("Automatic ({})", browsers.front().label);
    else shown = "Your default browser";
    if (auto clicked = app::ui::pick_combo("##director_browser", shown,
                                           app::ui::director_browser_entries(settings.director_browser, browsers), 190,
                                           t::browser_hover)) {
        // answer_director_browser works on a copy, since the settings are const here. Comparing
        // the copy with the stored value afterwards means that picking the current entry again
        // saves nothing.
        auto choice = settings.director_browser;
        app::ui::answer_director_browser(browsers, *clicked, choice);
        if (choice == settings.director_browser) return;
        ctx_.set_director_browser(choice);
    }
}
