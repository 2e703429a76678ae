#pragma once
// Moving a file to the user's Trash the freedesktop.org way: a ".trashinfo" beside the moved file
// in $XDG_DATA_HOME/Trash (or the ".Trash-<uid>" folder at the top of the file's own volume).
// Never a deletion: when the file can't be moved, it stays and the answer says why.
#include "base/result.h"

#include <filesystem>

namespace library {

// The home Trash: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
std::filesystem::path home_trash_dir();

// Answers where the file now lies.
korvane::Result<std::filesystem::path> move_to_trash(const std::filesystem::path& file);

// "%"-escapes everything but unreserved characters and "/" (the trashinfo's Path line).
std::string trash_path_text(const std::string& path);

}  // namespace library
