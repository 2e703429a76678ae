/*
 * Finds the crash reports in the log folder by file name and hands out the newest one, its age, or
 * several of them as redacted text. Everything rests on the sorted list from crash_report_files:
 * the newest is taken from its back, and the longer listing turns it round. Nothing is cached, so
 * each call reads the folder again.
 */
#include "diagnostics/crash_reports.h"

#include "diagnostics/log.h"
#include "diagnostics/redact.h"
#include "platform/files.h"

#include <algorithm>

namespace diagnostics {
namespace fs = std::filesystem;

std::vector<fs::path> crash_report_files(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    // A folder that is missing or can't be read sets `ec` and ends the loop, leaving the list
    // empty or cut short, with no exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!files::is_utf8(name)) continue;
        if (name.starts_with("crash-") && name.ends_with(".txt") && name.size() >= 10)
            found.push_back(it->path());
    }
    // The stamp in the name has a fixed width, so sorting by name sorts by time; callers count on
    // the newest being last.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<fs::path> latest_crash_report() {
    auto folder = log_dir();
    if (!folder) return std::nullopt;
    auto reports = crash_report_files(*folder);
    if (reports.empty()) return std::nullopt;
    return reports.back();
}

std::size_t crash_report_count() {
    auto folder = log_dir();
    return folder ? crash_report_files(*folder).size() : 0;
}

std::optional<std::chrono::seconds> latest_crash_age() {
    auto newest = latest_crash_report();
    if (!newest) return std::nullopt;
    std::error_code ec;
    auto modified = fs::last_write_time(*newest, ec);
    if (ec) return std::nullopt;
    auto age = fs::file_time_type::clock::now() - modified;
    // A file dated in the future, as after a clock set back, has no age.
    if (age < fs::file_time_type::duration::zero()) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(age);
}

std::optional<LastCrash> latest_crash() {
    auto newest = latest_crash_report();
    if (!newest) return std::nullopt;
    auto text = files::read_text(*newest);
    if (!text) return std::nullopt;
    // Redacted before it is split, so the message and location below are cut from redacted text
    // too.
    LastCrash crash{.text = redact(*text)};
    std::string_view rest(crash.text);
    bool have_message = false, have_location = false;
    while (!rest.empty()) {
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        // Only the first line of each kind counts: the log lines further down a report may begin
        // the same way.
        if (!have_message && line.starts_with("panic: ")) {
            crash.message = line.substr(7);
            have_message = true;
        } else if (!have_location && line.starts_with("at: ")) {
            crash.location = line.substr(4);
            have_location = true;
        }
    }
    return crash;
}

std::vector<CrashReportEntry> collect_crash_reports(const std::vector<fs::path>& reports) {
    std::vector<CrashReportEntry> entries;
    for (const auto& path : reports) {
        std::string name = path.filename().string();
        entries.push_back({name.empty() || !files::is_utf8(name) ? "?" : name, read_redacted(path)});
    }
    return entries;
}

std::vector<CrashReportEntry> crash_reports(std::size_t count) {
    auto folder = log_dir();
    if (!folder) return {};
    auto reports = crash_report_files(*folder);
    // Turned round before the cut, so the oldest go: of 5 reports with `count` 2, the fifth and
    // fourth stay.
    std::reverse(reports.begin(), reports.end());
    if (reports.size() > count) reports.resize(count);
    return collect_crash_reports(reports);
}

}  // namespace diagnostics
