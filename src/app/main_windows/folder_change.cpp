// A picked place for one of the folder settings: checked, then shown beside the current one
// before anything changes; the old place stays in the kind's Recent list.
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/desk_hooks/obs_connection_port.h"
#include "app/desk_hooks/settings_window_port.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/desk_hooks/library_port.h"
#include "app/ui/folder_pick.h"
#include "settings/app_settings.h"
#include "settings/folder_setting.h"
#include "app/ui/window_frame.h"
#include "app/status_line.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "obs/obs_handle.h"
#include "show_format/show_list.h"

#include <fmt/format.h>

namespace {

// OBS's recording folder is not kept by the App yet: a picked one always counts as a change.
std::string folder_setting_value(const settings::AppSettings& s, app::FolderKind kind) {
    switch (kind) {
        case app::FolderKind::MediaFolder: return s.media_folder.value_or("");
        case app::FolderKind::BulkMediaFolder: return s.bulk_media_folder.value_or("");
        // With an empty current value, a picked recording folder passes the sameness check in
        // validate_folder_setting unless it is blank, and the dialog shows "(not set)" as the
        // current place.
        case app::FolderKind::RecordDirectory: return {};
        case app::FolderKind::ObsPath: return s.obs_path.value_or("");
        case app::FolderKind::FfmpegPath: return s.ffmpeg_path.value_or("");
    }
    // Reached only by a value outside the enum; it reads as not set.
    return {};
}

std::string picker_title(app::FolderKind kind) {
    if (kind == app::FolderKind::BulkMediaFolder) return "Pick your Bulk Media folder";
    return fmt::format("Choose the {}", app::folder_kind_label(kind));
}

// The false turns key repeat off, so holding Escape counts as one press and can't dismiss a second
// dialog that follows.
bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

}  // namespace

// Opens the picker at the first place that still exists, looking at the current setting and the
// kind's history. folder_pick_ doubles as the busy mark: while it is set, further requests are
// dropped.
void app::MainWindowsDesk::start_place_pick(app::FolderKind kind) {
    if (folder_pick_) return;  // one picker at a time
    const auto& settings = ctx_.settings();
    const auto start = app::PathHistory::first_existing(folder_setting_value(settings, kind), settings.path_history, kind);
    folder_pick_ = std::make_shared<app::FolderPick>();
    folder_pick_->kind = kind;
    app::start_folder_pick(*folder_pick_, picker_title(kind), start);
}

// Sorts a pick into one of three ends: the same place does nothing, a refused one fills
// folder_rejection, and a usable one becomes pending_folder_change. No setting is written here;
// folder_change_dialogs asks first.
void app::MainWindowsDesk::validate_folder_setting(app::FolderKind kind, const std::string& picked) {
    const auto& settings = ctx_.settings();
    const std::string current = folder_setting_value(settings, kind);
    // Spaces at the ends don't make a change: " /media" and "/media" are the same place.
    if (unicode_text::trim(current) == unicode_text::trim(picked)) return;
    auto& w = windows_;
    if (auto refusal = app::folder_pick_refusal(kind, picked, settings.media_folder, settings.bulk_media_folder)) {
        w.folder_rejection = app::FolderRejection{kind, std::move(*refusal)};
        ctx_.set_status(fmt::format("{} unchanged — {} can't be used.", app::folder_kind_label(kind), picked), false);
        return;
    }
    // The current value is stored with the pick, so the question shows both places as they were
    // when it was raised.
    w.pending_folder_change = app::PendingFolderChange{kind, current, std::string(unicode_text::trim(picked))};
}

// Draws at most one of the two windows per frame. A rejection comes first, and a pending change
// waits until it has been dismissed.
void app::MainWindowsDesk::folder_change_dialogs() {
    auto& w = windows_;
    const char* home = std::getenv("HOME");
    // Paths are masked only while the privacy setting is on and the user hasn't revealed them; a
    // missing HOME is passed on as no home folder.
    const auto shown = [&](const std::string& place) {
        return app::display_path(std::filesystem::path(place), ctx_.settings().mask_private_info && !w.paths_revealed,
                                 home ? std::optional<std::string>(home) : std::nullopt);
    };
    if (w.folder_rejection) {
        bool open = true;
        bool dismissed = false;
        if (app::begin_centred_window(fmt::format("Can't use that as the {}", app::folder_kind_label(w.folder_rejection->kind)),
                                      open, 460, false)) {
            ImGui::PushTextWrapPos(0);
            app::ui::text(w.folder_rejection->text);
            ImGui::PopTextWrapPos();
            ImGui::Dummy(ImVec2(0, 12));
            dismissed = app::ui::button("OK") || escape_pressed();
        }
        // ImGui wants End after Begin even when the window's content is skipped, so this stays
        // outside the if.
        ImGui::End();
        if (dismissed || !open) {
            w.folder_rejection.reset();
            // The path fields may still show the refused text; this puts the stored values back.
            reset_path_edits();
        }
        return;
    }
    if (!w.pending_folder_change) return;
    // A copy, because the pending change is reset before apply_folder_change uses it.
    const auto change = *w.pending_folder_change;
    bool open = true;
    bool keep = false;
    bool use = false;
    if (app::begin_centred_window(fmt::format("Change {}?", app::folder_kind_label(change.kind)), open, 520, false)) {
        ImGui::PushTextWrapPos(0);
        // A blank setting counts as not set, and then the promise about Recent is left out, as
        // there is no old place to keep.
        const bool was_set = !unicode_text::is_blank(change.current);
        app::ui::text("Currently:");
        app::ui::text(was_set ? shown(change.current) : std::string("(not set)"));
        ImGui::Dummy(ImVec2(0, 8));
        app::ui::text("Change to:");
        app::ui::text(shown(change.picked));
        if (auto note = app::folder_change_note(change.kind)) {
            ImGui::Dummy(ImVec2(0, 8));
            app::ui::text(std::string(*note));
        }
        if (was_set) {
            ImGui::Dummy(ImVec2(0, 8));
            app::ui::text("The old location is kept in Recent, so you can put it back.");
        }
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 12));
        keep = app::ui::button("Keep current");
        ImGui::SameLine();
        use = app::ui::button("Use new location");
        keep = keep || escape_pressed();
    }
    ImGui::End();
    // Accepting wins if both answers arrive in one frame. Escape and the window's close button
    // count as keeping the current place.
    if (use) {
        w.pending_folder_change.reset();
        apply_folder_change(change);
    } else if (keep || !open) {
        w.pending_folder_change.reset();
        reset_path_edits();
    }
}

// Refills the three path fields from the settings, dropping whatever was typed or picked but not
// accepted. The OBS and ffmpeg values pass through the connection desk, which supplies the text to
// show.
void app::MainWindowsDesk::reset_path_edits() {
    const auto& settings = ctx_.settings();
    settings_window_.show_stored_path(FolderKind::MediaFolder, settings.media_folder.value_or(""));
    settings_window_.show_stored_path(FolderKind::ObsPath, obs_connection_.fill_obs_path_field(settings.obs_path.value_or("")));
    settings_window_.show_stored_path(FolderKind::FfmpegPath, obs_connection_.fill_ffmpeg_path_field(settings.ffmpeg_path.value_or("")));
}

void app::MainWindowsDesk::apply_folder_change(const app::PendingFolderChange& change) {
    using app::FolderKind;
    // This comes before the switch because the cases below read the settings again, such as
    // bulk_media_folder and ffmpeg_path, and need the new values.
    ctx_.take_folder_change(change);
    const auto& settings = ctx_.settings();
    switch (change.kind) {
        case FolderKind::MediaFolder:
            settings_window_.show_stored_path(change.kind, change.picked);
            // The library's list was built from the old folder, so it is scanned again.
            hooks_.rescan_media_library();
            break;
        case FolderKind::BulkMediaFolder:
            if (auto shows = show_format::shows_folder(settings.bulk_media_folder))
                ctx_.set_status(fmt::format("Shows folder ready at {}", shows->string()), false);
            // The shows on offer depend on this folder, so the list is read again after the
            // change.
            windows_.listed_shows = show_files_.saved_shows();
            break;
        case FolderKind::RecordDirectory:
            // This folder is handed to OBS itself, which takes a live handle; the handle is null
            // without a connection.
            if (auto* handle = ctx_.obs_control().handle()) handle->set_record_directory(change.picked);
            else ctx_.set_status("Not connected to OBS", true);
            break;
        case FolderKind::ObsPath:
            settings_window_.show_stored_path(change.kind, obs_connection_.fill_obs_path_field(change.picked));
            break;
        case FolderKind::FfmpegPath:
            settings_window_.show_stored_path(change.kind, obs_connection_.fill_ffmpeg_path_field(change.picked));
            // Passes on the stored setting, not the text shown in the field, so the override and
            // the settings agree.
            hooks_.set_ffmpeg_override(settings.ffmpeg_path);
            break;
    }
    ctx_.set_status(fmt::format("{} set to {}.", app::folder_kind_label(change.kind), change.picked), false);
}
