#pragma once
// Fetching a file over HTTP(S) into a path with progress, and the SHA-256 of a file: what
// both Korvane's own update and the private OBS install use.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace self_update {

// (bytes received so far, the total when the server announced one)
using Progress = std::function<void(std::uint64_t received, std::optional<std::uint64_t> total)>;

// Streams the body into `destination` (created or cut to length 0) in blocks of 256 KiB and
// calls `progress` at least 150 ms apart and once more at the end. A partial file stays on
// failure. Failure texts: "Couldn't start the download: {}", "Couldn't download it: {}",
// "The download answered {}.", "Couldn't save it: {}", "The download stopped: {}",
// "The download ended early.".
korvane::Result<void> download(const std::string& url, const std::filesystem::path& destination,
                               const Progress& progress);

// 64 lowercase hexadecimal digits; "Couldn't read the download: {}" when the file can't be read.
korvane::Result<std::string> file_sha256(const std::filesystem::path& file);

}  // namespace self_update
