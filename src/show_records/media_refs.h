#pragma once
// Media references as a show file stores them, and the live paths they stand for. Used by the
// conversions between stored and live shots.
#include "base/result.h"
#include "show_records/source_kinds.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace show::media_refs {

// True when a shot of this kind keeps a media file in `source_ref` (videos, images, slide
// shows, lower thirds, and sound shots that play a file).
bool holds_media_file(SourceType kind, AudioCaptureMode audio);

// "/…", "\\…" or a drive path ("C:/…"): a reference that names its file wherever it lies.
bool is_absolute_reference(std::string_view reference);

// The stored form of a live media path: "cache:" and the path under the cache folder, the path
// relative to `base` when the file lies under it (always with "/" between pieces), else the
// path as it is. An empty path stays empty.
std::string store(const std::string& path, const std::filesystem::path& cache,
                  const std::optional<std::filesystem::path>& base);

}  // namespace show::media_refs
