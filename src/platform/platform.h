#pragma once
// Facts about the machine and its processes, read from /proc and /etc on Linux.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct MemoryUse {
    std::uint64_t used_mib = 0;
    std::uint64_t total_mib = 0;
};
// (used, total) memory of the machine in whole MiB, read fresh from /proc/meminfo.
MemoryUse memory_use();
MemoryUse memory_use_from(std::string_view meminfo_text);

// The operating system's major version, from VERSION_ID in /etc/os-release ("12" on Debian 12).
std::optional<std::uint32_t> os_major_version();
std::optional<std::uint32_t> os_major_version_from(std::string_view os_release_text);

// Quit (Ctrl+Q, the window manager's close) already goes through the window's close handling
// here, so there is nothing to rewire: answers true on the main thread.
bool route_quit_to_close();

// A process as the machine-load sampler lists it.
struct ProcessEntry {
    std::string name;
    std::optional<std::string> exe_path;
    std::uint32_t pid = 0;
};

bool is_obs_process_name(std::string_view name);
std::optional<std::string> process_app_name(const ProcessEntry& process);
void show_process_ids(const std::vector<ProcessEntry>& processes, std::uint32_t own_pid,
                      const std::map<std::uint32_t, std::optional<std::string>>& app_names,
                      std::set<std::uint32_t>& out);
// Every process of /proc with its name (comm) and executable.
std::vector<ProcessEntry> list_processes();
// How many processes run, from /proc's listing alone (nothing of each process is read).
std::size_t count_processes();

}  // namespace platform
