// The Bulk Media window's top row: the folder (shortened unless the operator asked for full
// paths), Choose… and Recent ▾ through the folder setting's checks, 🔄 Scan, and what the
// folder's background jobs are doing.
#include "app/bulk_media/bulk_media_desk.h"

#include "app/bulk_media/bulk_media_state.h"
#include "app/desk_hooks/media_library_state.h"
#include "app/status_line.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "settings/app_settings.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

// Draws a single row from left to right, each part joined to the last with SameLine. It reads the
// folder from the settings and the state of the background jobs from the media library, and passes
// requests on through hooks_ or rescan_bulk_media without doing the work itself. One job at most
// is described at a time: adding files comes before scanning, and scanning before measuring. The
// notice about a partial listing is separate and can stand beside any of them.
const ImVec4 truncation_amber(230 / 255.0f, 170 / 255.0f, 70 / 255.0f, 1);

}  // namespace

namespace app {

void BulkMediaDesk::bulk_folder_row() {
    const auto& library = hooks_->media_library();
    const auto& folder = context_->settings().bulk_media_folder;
    // A folder of nothing but blanks counts as not set, which also turns Scan off.
    const bool has_folder = folder && !unicode_text::is_blank(*folder);
    app::ui::text("Folder");
    ImGui::SameLine();
    bool toggle_paths = false;
    if (!has_folder) {
        app::ui::text("not set");
    } else {
        // The path is shortened only while masking is on and the paths are not revealed; with
        // masking off it is shown in full either way.
        const std::string shown = app::display_path(std::filesystem::path(*folder),
                                                    context_->settings().mask_private_info && !hooks_->paths_revealed(), app::home_dir_text());
        const char* hover = hooks_->paths_revealed() ? "Click to shorten it again."
                                             : "Click to show the full path. Shortened by default so your username "
                                               "stays out of screenshots and recordings — File → ⚙ Settings… → Basic "
                                               "turns the masking off.";
        toggle_paths = app::ui::selectable(shown + "##bulk_folder_path", std::nullopt, false, hover);
    }
    ImGui::SameLine();
    // Disabled while a pick is open, so a second one cannot be started from here.
    if (app::ui::button("Choose…##bulk_folder", !hooks_->place_pick_open())) hooks_->start_place_pick(app::FolderKind::BulkMediaFolder);
    ImGui::SameLine();
    hooks_->recent_places_menu(app::FolderKind::BulkMediaFolder);
    ImGui::SameLine();
    // The presence of a worker is what marks a scan as running.
    const bool scanning = library.bulk.worker.has_value();
    if (app::ui::button("🔄 Scan", !scanning && has_folder, "Lists the folder again, for files added outside Korvane."))
        rescan_bulk_media();
    // bulk_ may be null, so it is tested before import is read.
    const bool adding = bulk_ && bulk_->import != nullptr;
    // While files are being added, a running scan is not mentioned and its Cancel button is not
    // drawn.
    if (adding) {
        ImGui::SameLine();
        app::ui::spinner();
        ImGui::SameLine();
        app::ui::text("Adding files…");
    } else if (scanning) {
        ImGui::SameLine();
        app::ui::spinner();
        ImGui::SameLine();
        app::ui::text("Scanning…");
        ImGui::SameLine();
        // The scan ends without a result; the last finished listing stays.
        if (app::ui::button("Cancel##bulk_scan")) hooks_->cancel_bulk_scan();
    } else if (const auto& pass = library.bulk.measuring) {
        ImGui::SameLine();
        app::ui::spinner();
        ImGui::SameLine();
        // Counts the file in hand: taken 0 of 10 reads "1 of 10". The min keeps the end of the
        // pass at "10 of 10" instead of 11.
        app::ui::text(fmt::format("Measuring {} of {}…", std::min(pass->taken + 1, pass->files), pass->files), std::nullopt, fonts::TextStyle::Body,
                      "Reading each file's size, length and sound once, so the list can filter on them.");
    }
    if (library.bulk.truncated) {
        ImGui::SameLine();
        app::ui::text("⚠ Only part of this folder is listed", truncation_amber, fonts::TextStyle::Body,
                      "The folder holds more files than Korvane lists at once. Keep what you use in subfolders, or "
                      "choose a smaller folder.");
    }
    // Applied last, so the path and its hover text above were both drawn from the same state.
    if (toggle_paths) hooks_->toggle_paths_revealed();
}

}  // namespace app
