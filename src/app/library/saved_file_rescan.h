#pragma once
// A recording or a replay OBS saved: its file, and whether it lies inside the open show's media
// folder (then the Library lists that folder again, now and once more when OBS has closed the
// file). Inside means by path components of the canonical paths: "/media/Show 10/rec.mkv" is
// not inside "/media/Show 1".
#include "obs/ui_event.h"

#include <filesystem>
#include <optional>

namespace app {

// The file a RecordingStopped or ReplaySaved names; none for any other event.
std::optional<std::filesystem::path> saved_output_file(const obs::UiEvent& event);
// Whether `file` lies inside `folder`, both made canonical as far as they exist.
bool file_inside_folder(const std::filesystem::path& file, const std::filesystem::path& folder);
// Whether the event's saved file makes the show's media folder (none: no folder) due for a rescan.
bool saved_file_rescans(const obs::UiEvent& event, const std::optional<std::filesystem::path>& show_folder);

}  // namespace app
