#pragma once
// The crash reports of the log folder ("crash-YYYYMMDD-HHMMSS-PID.txt"), newest last.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace diagnostics {

inline constexpr std::size_t crash_reports_kept = 5;

struct LastCrash {
    std::string message;
    std::string location;
    std::string text;  // the whole report, redacted
};

struct CrashReportEntry {
    std::string file_name;  // "?" when not readable as UTF-8
    std::string text;       // redacted, or "<unreadable>"
};

std::vector<std::filesystem::path> crash_report_files(const std::filesystem::path& folder);
std::optional<std::filesystem::path> latest_crash_report();
std::size_t crash_report_count();
std::optional<std::chrono::seconds> latest_crash_age();
std::optional<LastCrash> latest_crash();
// Up to `count` reports, newest first.
std::vector<CrashReportEntry> crash_reports(std::size_t count);
std::vector<CrashReportEntry> collect_crash_reports(const std::vector<std::filesystem::path>& files);

}  // namespace diagnostics
