#pragma once
// Free space as Korvane counts it: the bytes an ordinary user may still write, and the room a
// disk keeps for the show's recordings.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace disk_space {

// Below this much free space a disk is low: Preflight warns, and nothing Korvane copies by itself
// may take a disk below it, so a recording still has room.
inline constexpr std::uint64_t recording_room = 20'000'000'000;
inline constexpr std::uint64_t recording_room_gb = recording_room / 1'000'000'000;

// Free bytes of the file system holding `path`; none when it can't be read.
std::optional<std::uint64_t> free_bytes(const std::filesystem::path& path);

// The same for a folder that may not exist yet: asked of its nearest existing ancestor.
std::optional<std::uint64_t> free_bytes_for(const std::filesystem::path& folder);

// Whether two places lie on one file system (none when either can't be told).
std::optional<bool> same_disk(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace disk_space
