#pragma once
// What Quick Status knows of this computer, read at most every 10 seconds so that the checks
// themselves never touch a file: the free space of the startup disk and of the disk OBS records
// to, OBS's renderer setting and whether ffmpeg and ffprobe can be run.
#include "app/desk_hooks/status_checks.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct MachineSnapshot {
    std::vector<DiskFact> disks;  // the startup disk first, the disk OBS records to last
    std::optional<std::string> renderer;
    bool tools_found = false;
    std::optional<std::string> record_folder;  // the folder the disks were read for
    std::chrono::steady_clock::time_point taken{};
};

// The mount points listed in /proc/mounts text (its octal escapes such as "\040" undone).
std::vector<std::string> mount_points_in(std::string_view mounts_text);
// The mount point that is the longest leading part of `path` (whole folder names only).
std::string mount_point_of(const std::filesystem::path& path, const std::vector<std::string>& mount_points);

// The disks to list: the startup disk, and the disk OBS records to when `record_folder` lies on
// a volume with another mount point. `free_of` reads a path's free bytes (none: unreadable).
template <class FreeOf>
std::vector<DiskFact> snapshot_disks(const std::optional<std::string>& record_folder,
                                     const std::vector<std::string>& mount_points, FreeOf free_of) {
    std::vector<DiskFact> disks;
    const std::string startup = mount_point_of("/", mount_points);
    if (auto free = free_of(std::filesystem::path(startup))) disks.push_back({"the startup disk", *free});
    if (!record_folder || record_folder->empty()) return disks;
    const std::string recording = mount_point_of(*record_folder, mount_points);
    if (recording == startup) return disks;
    if (auto free = free_of(std::filesystem::path(recording))) disks.push_back({"the disk OBS records to", *free});
    return disks;
}

// Reads everything now; `ffmpeg_override` is the settings' ffmpeg path.
MachineSnapshot take_machine_snapshot(const std::optional<std::string>& record_folder,
                                      const std::optional<std::string>& ffmpeg_override);

}  // namespace app
