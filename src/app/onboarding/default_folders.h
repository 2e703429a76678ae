#pragma once
// The two folders a first run makes: "Korvane Media" (each show's Media Library lives under it)
// and "Korvane Bulk Media" (the Bulk Media archive, with the shows in it), both in the user's
// Videos folder.
#include "base/result.h"

#include <filesystem>
#include <optional>

namespace app {

// Where the first run puts the Media Library folder, named only (none without a Videos folder):
// whatever stands in for the App's media folder when none is set uses this one.
std::optional<std::filesystem::path> default_media_folder_place();

// Each makes its folder with any missing parents (one that exists is fine) and answers its path;
// "couldn't resolve the system Movies/Videos folder" or "couldn't create {}: {}" otherwise.
korvane::Result<std::filesystem::path> default_media_folder();
korvane::Result<std::filesystem::path> default_bulk_folder();
// The same under a given base folder (none: the Videos folder could not be found).
korvane::Result<std::filesystem::path> make_default_folder(const std::optional<std::filesystem::path>& base,
                                                           const char* name);

}  // namespace app
