/*
 * Asks the system for a file system's free room and device number. The questions about folders
 * first climb to a path that exists, because statvfs and stat fail on one that doesn't.
 */
#include "platform/disk_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <limits>

namespace disk_space {

namespace fs = std::filesystem;

namespace {

// The place itself when it is there, else the nearest folder above it that is.
fs::path existing_part(const fs::path& place) {
    fs::path at = place.lexically_normal();
    std::error_code ec;
    while (!at.empty() && !fs::exists(at, ec)) {
        // The root is its own parent, so climbing further would never end.
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    // A relative "shows/new" with neither part there climbs to an empty path, which stands for the
    // current folder.
    return at.empty() ? fs::path(".") : at;
}

}  // namespace

std::optional<std::uint64_t> free_bytes(const fs::path& path) {
    struct statvfs stats {};
    if (::statvfs(path.c_str(), &stats) != 0) return std::nullopt;
    const auto blocks = static_cast<std::uint64_t>(stats.f_bavail), size = static_cast<std::uint64_t>(stats.f_frsize);
    // Dividing first finds an overflow before the product can wrap round.
    if (size != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / size) return std::numeric_limits<std::uint64_t>::max();
    return blocks * size;
}

std::optional<std::uint64_t> free_bytes_for(const fs::path& folder) { return free_bytes(existing_part(folder)); }

std::optional<bool> same_disk(const fs::path& a, const fs::path& b) {
    struct stat first {}, second {};
    if (::stat(existing_part(a).c_str(), &first) != 0 || ::stat(existing_part(b).c_str(), &second) != 0)
        return std::nullopt;
    return first.st_dev == second.st_dev;
}

}  // namespace disk_space
