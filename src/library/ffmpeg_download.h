#pragma once
// Installing a pinned ffmpeg build on demand: one zip archive fetched from the download host,
// checked against its pinned length and SHA-256 before anything is written, unpacked into the
// download folder (never outside it) and its two tools made runnable.
#include "base/channel.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace library {

struct FfmpegPin {
    std::string origin;     // "https://host" (empty: this build has no download)
    std::string archive;    // the archive's file name, also its path on the host
    std::uint64_t length = 0;
    std::string sha256;     // 64 lower-case hexadecimal digits
};

// The pin of this build (its build settings KORVANE_FFMPEG_ORIGIN, _ARCHIVE, _LENGTH, _SHA256).
FfmpegPin pinned_ffmpeg();

std::string sha256_hex(std::string_view bytes);
// Success, or "the download isn't the ffmpeg Korvane expects (SHA-256 {}…), so nothing was installed".
korvane::Result<void> verify_ffmpeg_download(std::string_view body, const FfmpegPin& pin);

// The whole download, in this thread: nothing on success, else the failure text.
korvane::Result<void> install_ffmpeg(const FfmpegPin& pin, const std::filesystem::path& folder);
// Runs install_ffmpeg on a thread of its own and sends its one result (none: success). Debian's
// own ffmpeg and ffprobe on the search path, when both run, are used instead: nothing is fetched.
void spawn_ffmpeg_download(Sender<std::optional<std::string>> results, FfmpegPin pin, std::filesystem::path folder);

// Whether "ffmpeg -version" and "ffprobe -version", found through PATH, both end well.
bool system_tools_run();

}  // namespace library
