#pragma once
// Run as root, the pages' browsers run as a system user of their own ("korvane-pages", made by
// scripts/setup) with Chromium's sandbox on, never as root: each in a folder of its own that it
// owns (its profile, HOME and XDG folders), below one folder only root and that user's group may
// enter. Its X display lets it in by its user id (see display_access.h); its sound reaches the sound server through a
// socket of the server's in that folder.
#include "base/result.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace page_host {

inline constexpr const char* page_user_name = "korvane-pages";

struct PageUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The pages' own user, none when this computer has none (or it is root itself).
std::optional<PageUser> find_page_user(const char* name = page_user_name);

// A fresh folder for one host's pages in the temporary folder, named after this process: root's,
// entered by the user's group only. Those of processes that are gone are swept first.
korvane::Result<std::filesystem::path> make_pages_home(const PageUser& user);

// Makes the folder (missing parents are not made) and gives it to the user, private to it.
korvane::Result<void> give_folder(const std::filesystem::path& folder, const PageUser& user);

// The sound server's socket for the pages' user, in a folder only that user reaches.
struct SoundDoor {
    std::string address;  // as PULSE_SERVER gives it: "unix:/…"
    std::uint32_t module = 0;
};
korvane::Result<SoundDoor> open_sound_door(const std::filesystem::path& socket);
void close_sound_door(const SoundDoor& door);

}  // namespace page_host
