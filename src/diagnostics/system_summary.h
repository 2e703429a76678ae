#pragma once
// The system summary: short labelled lines about the program, the machine and its OBS, for
// someone trying to help the operator. Computed on demand; every fact has a fallback text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagnostics {

// What the summary needs from the private OBS and the remote-guest code (private_obs's
// summary_inputs fills it for Korvane's own OBS).
struct SummaryInputs {
    std::optional<std::filesystem::path> obs_config_dir;  // private_obs::obs_config_dir()
    std::optional<std::string> obs_renderer;              // private_obs::obs_renderer()
    std::vector<std::string> browser_names;               // names of vdo_ninja::pick_director_browser()
};

// Whether a module named in OBS's log is a plugin added to OBS rather than one of its own.
bool is_added_module(std::string_view module);

std::string system_summary(const SummaryInputs& inputs);

// "{free} GB of {total} GB" (with " (LOW)" under 5 GB free) for the disk that holds the path,
// or "not known".
std::string disk_line(const std::optional<std::filesystem::path>& path);

// The pieces, each testable on its own.
struct MountedDisk {
    std::filesystem::path mount_point;
    std::uint64_t available_bytes = 0;
    std::uint64_t total_bytes = 0;
};
// The disk whose mount point is the longest whole-component prefix of the path (the later one
// on a tie); none when no mount point holds it.
std::optional<std::size_t> disk_holding(const std::filesystem::path& path, const std::vector<std::filesystem::path>& mount_points);
std::string format_disk_line(std::uint64_t available_bytes, std::uint64_t total_bytes);
// The mount points of /proc/self/mounts text, in its order (octal escapes decoded).
std::vector<std::filesystem::path> mount_points_from(std::string_view mounts_text);

inline constexpr std::string_view build_folder_location = "run from its build folder (not installed)";
// Where the running program lives: an installed program, or a program in the build folder it was
// built in (a CMakeCache.txt in a folder above it).
std::string install_location(std::string_view exe_path);
std::size_t count_instances(const std::vector<std::string>& process_names);
// "key=value" of an ini text, sections ignored: the value, an empty text, or "not set".
std::string ini_value(std::string_view text, std::string_view key);
// A line of an OBS log without its leading time of day ("12:34:56.789: ").
std::string strip_obs_time_prefix(std::string_view line);
// Lines 9 to 12 of the summary from an OBS log's text.
std::vector<std::string> obs_log_lines(std::string_view log_text);

}  // namespace diagnostics
