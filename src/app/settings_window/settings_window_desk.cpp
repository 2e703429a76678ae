/*
 * Puts values that arrive from outside the window into its pending fields. Neither method touches
 * the stored settings: a value placed here is written only by a later Save, and Cancel or a new
 * opening replaces it with the stored one.
 */
#include "app/settings_window/settings_window_desk.h"

#include "app/desk_context.h"
#include "settings/app_settings.h"

namespace app {

SettingsWindowDesk::SettingsWindowDesk(DeskContext& context, SettingsWindowHooks& hooks)
    : ctx_(context), hooks_(hooks) {}

void SettingsWindowDesk::show_stored_path(FolderKind kind, const std::string& path) {
    auto& pending = settings_window_.pending;
    switch (kind) {
        case FolderKind::MediaFolder: pending.media_folder = path; break;
        case FolderKind::ObsPath: pending.obs_path = path; break;
        case FolderKind::FfmpegPath: pending.ffmpeg_path = path; break;
        // These have no field of their own in the Settings window.
        case FolderKind::BulkMediaFolder:
        case FolderKind::RecordDirectory: break;
    }
}

void SettingsWindowDesk::fill_empty_credential(std::optional<std::string> settings::AppSettings::*field,
                                               const std::string& value) {
    using S = settings::AppSettings;
    auto& pending = settings_window_.pending;
    // The member pointer tells which credential arrived; one for another field is ignored. The
    // empty check keeps text the operator has already typed.
    if (field == &S::hf_api_token && pending.hf_api_token.empty()) pending.hf_api_token = value;
    if (field == &S::image_service_credential && pending.image_service_credential.empty())
        pending.image_service_credential = value;
}

}  // namespace app
