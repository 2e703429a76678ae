#pragma once
// The desktop Trash ($XDG_DATA_HOME/Trash): a file moved there with its ".trashinfo" can be put
// back from the file manager.
#include "result.h"

#include <filesystem>

namespace platform {

// Moves the file into the Trash; answers where it went.
korvane::Result<std::filesystem::path> move_to_trash(const std::filesystem::path& file);

}  // namespace platform
