/*
 * Adjusts freshly loaded settings in a fixed order, saving after each step that reports a change,
 * and returns flags from which the log lines are written later.
 */
#include "settings/startup_changes.h"

#include "diagnostics/log.h"

#include <filesystem>

namespace settings {

bool has_no_parent_folder(std::string_view path) {
    std::filesystem::path p(path);
    // "/" has a root and nothing after it, so it counts; "/Media" and the relative "Media" don't.
    return p.empty() || (p.has_root_path() && p.relative_path().empty());
}

StartupChanges apply_startup_changes(AppSettings& settings, SettingsFile& file, bool plain_vdo_ninja_requested) {
    StartupChanges changes;
    settings.private_obs = true;

    if (settings.vdo_ninja_room_password) {
        settings.vdo_ninja_room_password.reset();
        changes.room_password_dropped = true;
        file.save(settings);
    }

    // A room with no service recorded counts as plain. Once moved, the service is set, so the next
    // start changes nothing here.
    bool on_plain = settings.vdo_ninja_service == GuestService::VdoNinja ||
                    (!settings.vdo_ninja_service && settings.vdo_ninja_room);
    if (on_plain && !plain_vdo_ninja_requested) {
        settings.vdo_ninja_service = GuestService::Korvane;
        changes.guest_service_moved = true;
        file.save(settings);
    }

    if (settings.media_folder && has_no_parent_folder(*settings.media_folder)) {
        settings.media_folder.reset();
        changes.media_folder_dropped = true;
        file.save(settings);
    }
    return changes;
}

void log_startup_changes(const StartupChanges& changes) {
    if (changes.room_password_dropped) diagnostics::log(room_password_cleared_line);
}

}  // namespace settings
