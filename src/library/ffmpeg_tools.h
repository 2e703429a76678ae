#pragma once
// Which ffmpeg and ffprobe a job starts: the user's override, a copy beside the program, one in
// the download folder, else Debian's on the search path. Nothing is cached, so an install or a
// new override counts from the next job on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace library {

// `tool` is "ffmpeg" or "ffprobe"; `override_path` the settings' `ffmpeg_path`.
std::string ffmpeg_path(std::string_view tool, const std::optional<std::string>& override_path);
// The regular file it names, directly (absolute) or through PATH.
std::optional<std::filesystem::path> locate_on_path(const std::string& program);
// True when it names a regular file, directly (absolute) or through PATH.
bool find_on_path(const std::string& program);
bool tools_available(const std::optional<std::string>& override_path);
// "ffmpeg-downloaded" in the program's data folder (the temporary folder when there is none).
std::filesystem::path ffmpeg_download_dir();

}  // namespace library
