#pragma once
// Where the user's per-user folders are. Every per-user file of the program is placed through
// here; on Linux the folders follow the XDG base-directory and user-dirs conventions.
#include "base/result.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace paths {

namespace fs = std::filesystem;

// The seam every per-user location is asked through first. The program keeps no per-user root
// of its own, so it answers none and callers take the platform folder the components name.
std::optional<fs::path> root_join(std::initializer_list<std::string_view> components);

// The platform folder named by the components "Library"/"Application Support" (data),
// "Library"/"Caches", "Documents" or "Desktop"; other components are joined under home.
std::optional<fs::path> platform_folder(std::initializer_list<std::string_view> components);

std::optional<fs::path> home_dir();
std::optional<fs::path> app_support_dir();  // $XDG_DATA_HOME, else ~/.local/share
std::optional<fs::path> cache_dir();        // $XDG_CACHE_HOME, else ~/.cache
std::optional<fs::path> config_dir();       // $XDG_CONFIG_HOME, else ~/.config
std::optional<fs::path> documents_dir();    // XDG_DOCUMENTS_DIR, else ~/Documents
std::optional<fs::path> desktop_dir();      // XDG_DESKTOP_DIR, else ~/Desktop
std::optional<fs::path> videos_dir();       // XDG_VIDEOS_DIR, else ~/Videos

// The program's data folder "korvane" inside the application-support folder.
std::optional<fs::path> data_dir();

// The program's own cache folder: "korvane" in the caches folder, or in the system's temporary
// folder when no caches folder can be named. Always answers; creates nothing.
fs::path app_cache_dir();

// The root with a relative reference's pieces appended ("clips/a.mov"): the reference is split
// at every "/", empty pieces and "." are dropped. A reference that could leave the root is
// refused: a ".." piece, a piece holding NUL or an absolute piece.
korvane::Result<fs::path> join_relative(const fs::path& root, std::string_view reference);

// Lossy UTF-8 text of a path, for messages.
std::string display(const fs::path& path);

}  // namespace paths
