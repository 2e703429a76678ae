#pragma once
// The changes the application constructor makes to the settings right after loading them, in
// this order, each saving at once where it says so:
//   1. `private_obs` becomes true (no save of its own).
//   2. A stored guest room password is dropped (saved).
//   3. A room on plain VDO.Ninja (or a room with no service recorded) moves to Korvane's own
//      guest service, unless the environment asks for plain VDO.Ninja (saved).
//   4. A `media_folder` without a parent folder (empty, or the root) is dropped (saved).
// Creating the default media folders comes after these and belongs to the App.
#include "settings/app_settings.h"
#include "settings/settings_file.h"

#include <string_view>

namespace settings {

struct StartupChanges {
    bool room_password_dropped = false;
    bool guest_service_moved = false;
    bool media_folder_dropped = false;
};

StartupChanges apply_startup_changes(AppSettings& settings, SettingsFile& file, bool plain_vdo_ninja_requested);

// The log line written, once logging is set up, when a room password was dropped.
inline constexpr std::string_view room_password_cleared_line =
    "Guests: cleared a saved room password. A password makes Admit lose guests, so Korvane no longer uses one.";

// Writes the log lines the changes call for.
void log_startup_changes(const StartupChanges& changes);

// True for a folder path that has no parent folder: an empty text or the file system's root.
bool has_no_parent_folder(std::string_view path);

}  // namespace settings
