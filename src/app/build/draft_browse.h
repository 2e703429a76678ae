#pragma once
// A file picked with "📂 Browse…" for a shot draft: it becomes the draft's source and names a
// draft that has no name yet. Anything but a regular file that can be read is refused, and so is
// anything but a picture where the shot shows a picture; the draft keeps the source it had.
#include "show_records/live/layers.h"
#include "base/result.h"

#include <filesystem>

namespace app {

korvane::Result<void> take_browsed_file(Shot& draft, const std::filesystem::path& path);

}  // namespace app
