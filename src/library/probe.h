#pragma once
// Measuring one media file into its FileInfo: text files are not opened, common pictures are
// read from their headers, everything else is asked of ffprobe. Runs on background threads.
#include "base/result.h"
#include "library/media_info.h"
#include "media/media_kind.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace library {

// How long one ffprobe may take before it is stopped ("ffprobe took too long").
inline constexpr std::chrono::seconds ffprobe_time_limit{60};

korvane::Result<FileInfo> probe_media_file(const std::filesystem::path& path, media::MediaKind kind,
                                           std::uint64_t size, std::uint64_t modified,
                                           const std::optional<std::string>& ffmpeg_override);
korvane::Result<std::string> run_ffprobe(const std::filesystem::path& path,
                                         const std::optional<std::string>& ffmpeg_override);
korvane::Result<FileInfo> parse_ffprobe(std::string_view text, FileInfo base);
std::string codec_display_name(std::string_view ffprobe_name);

}  // namespace library
