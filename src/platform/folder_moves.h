#pragma once
// Moving and copying whole folders, as renaming a show moves its media folder: a rename when the
// volume allows it, else a copy that leaves the source in place. A copy that fails takes back
// only what it made itself, so nothing that was in the target before is ever removed.
#include "base/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace paths {

// Copies the tree under `source` into `target`, making the missing folders. Stops at the first
// error; each folder and file it made is appended to `made`, parents before their contents.
korvane::Result<void> copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& target,
                                         std::vector<std::filesystem::path>* made = nullptr);

using RenameFolder = std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>;

// Moves the folder: success without a note after a rename; success with the rename's error as a
// note when the folder had to be copied (the source stays); else "renaming it failed ({}), and
// so did copying it ({})". `rename` is the file system's own unless a caller gives another.
korvane::Result<std::optional<std::string>> move_dir(const std::filesystem::path& source,
                                                     const std::filesystem::path& target,
                                                     const RenameFolder& rename = {});

// Whether the folder can be listed and holds at least one entry.
bool dir_has_entries(const std::filesystem::path& folder);

}  // namespace paths
