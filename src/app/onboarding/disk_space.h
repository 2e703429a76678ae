#pragma once
// Free space as the checks count it: the bytes an ordinary user may still write.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

// Free bytes of the file system holding `path`; none when it can't be read.
std::optional<std::uint64_t> free_bytes(const std::filesystem::path& path);

}  // namespace app
