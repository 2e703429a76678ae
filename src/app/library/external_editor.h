#pragma once
// A media file handed to the desktop's default application for it (the system's editor), for a
// real cut the Trim tab can't make.
#include "base/result.h"

#include <filesystem>
#include <string>

namespace app {

// Starts xdg-open with the file's absolute path as its one argument, no shell between. Anything
// but an existing regular file is refused and nothing is started.
korvane::Result<void> open_in_external_editor(const std::filesystem::path& file);
// The status line when it couldn't be: "Couldn't open external editor: {}".
std::string external_editor_failure(const std::string& why);

}  // namespace app
