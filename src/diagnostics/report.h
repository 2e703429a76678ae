#pragma once
// The diagnostics report: a text file in the log folder joining the version, the machine facts,
// a caller's text, the newest crash reports and the recent log, the shared parts redacted.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace diagnostics {

inline constexpr std::size_t report_crash_reports = 3;
inline constexpr std::size_t report_log_lines = 400;

// The text the application passes when it starts again after a crash.
inline constexpr std::string_view auto_recovered_text = "Auto-recovered after a crash";

// Writes "diagnostic-report-YYYYMMDD-HHMMSS.txt" into the log folder and answers its path.
korvane::Result<std::filesystem::path> export_report(std::string_view caller_text);

struct MachineFacts {
    std::string os;
    std::string kernel;
    std::string arch;
    std::optional<std::uint32_t> physical_cores;
    std::uint64_t total_memory_bytes = 0;
    // The download-quarantine check of OBS's browser helpers; none on Linux, which marks no
    // downloaded file, and then the block has no line for it.
    std::optional<std::string> quarantine;
};
MachineFacts machine_facts();
std::string machine_block(const MachineFacts& facts);

// The operating system's long name from os-release text: PRETTY_NAME, else NAME and VERSION_ID.
std::string os_long_name(std::string_view os_release_text);
// The number of distinct (physical id, core id) pairs of /proc/cpuinfo text; none without them.
std::optional<std::uint32_t> physical_cores(std::string_view cpuinfo_text);

}  // namespace diagnostics
