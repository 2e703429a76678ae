/*
 * Decides from the end of the newest OBS log whether the last run crashed, and describes a crash
 * by its version, system, graphics, signal and last lines. normalise_line strips what differs
 * between runs, so that fingerprint can give a repeated crash the same key. The history is loaded,
 * changed and saved within one check; check_obs_crash_with does the middle step and leaves saving
 * to its caller. Korvane's own crashes go through record_app_crash, and crash_notice words both
 * kinds.
 */
#include "obs_crash/obs_crash.h"

#include "base/text_lines.h"
#include "diagnostics/crash_reports.h"
#include "platform/files.h"
#include "private_obs/discovery.h"
#include "private_obs/folders.h"
#include "private_obs/obs_log_file.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace obs_crash {
namespace fs = std::filesystem;

// A prefix before the first ": " goes only if it is all digits, dots and colons, so "error: "
// stays. "21:04:09.118: Lost 12 frames in 3.5 s" becomes "Lost # frames in # s". Hex letters are
// kept: 0x1F becomes #F.
std::string normalise_line(std::string_view line) {
    if (size_t sep = line.find(": "); sep != std::string_view::npos) {
        auto prefix = line.substr(0, sep);
        bool time_of_day = std::all_of(prefix.begin(), prefix.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == ':';
        });
        if (time_of_day) line.remove_prefix(sep + 2);
    }
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        if (line[i] >= '0' && line[i] <= '9') {
            while (i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == '.' || line[i] == 'x')) ++i;
            out.push_back('#');
        } else {
            out.push_back(line[i++]);
        }
    }
    return std::string(text_lines::trim(out));
}

// An empty answer means either that no line holds the needle or that nothing follows it.
std::string line_value(std::string_view text, std::string_view needle) {
    for (auto line : text_lines::split(text)) {
        if (size_t at = line.find(needle); at != std::string_view::npos)
            return std::string(text_lines::trim(line.substr(at + needle.size())));
    }
    return {};
}

// The separators keep field borders in the hash: without them "ab" then "c" would equal "a" then
// "bc". The log's name, source and times are left out, as they would split repeats. Stored
// fingerprints stop matching if this input or its order changes.
std::string fingerprint(const CrashReport& report) {
    std::string input = report.obs_version;
    input += '\x1F';
    input += report.os_version;
    input += '\x1F';
    input += report.gpu;
    for (const auto& frame : report.frames) (input += '\x1E') += frame;
    for (const auto& line : report.tail) (input += '\x1D') += line;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex.substr(0, 16);
}

namespace {

// The first line with both marks wins: "OBS 30.1.2 (linux)" gives "30.1.2 (linux)".
std::string obs_version_of(std::string_view head) {
    for (auto line : text_lines::split(head)) {
        size_t at = line.find("OBS ");
        if (at != std::string_view::npos && line.find('(') != std::string_view::npos)
            return std::string(text_lines::trim(line.substr(at + 4)));
    }
    return {};
}

// OBS on Linux writes no "OS Version:" line; its distribution and kernel lines say the same.
std::string os_version_of(std::string_view head) {
    std::string os = line_value(head, "OS Version:");
    if (!os.empty()) return os;
    std::string distribution = line_value(head, "Distribution:");
    std::string kernel = line_value(head, "Kernel Version:");
    if (distribution.empty() || kernel.empty()) return distribution + kernel;
    return distribution + " " + kernel;
}

// Linux keeps no crash report of OBS; the signal that ended it, when the launcher saw it, is
// the one frame we know.
std::vector<std::string> frames_of(const ObsExit& exit) {
    if (!exit.signal) return {};
    // Signal 11 gives "signal SIGSEGV" on Linux; a number without an abbreviation gives null here
    // and is written as it is.
    const char* name = sigabbrev_np(*exit.signal);
    return {name ? fmt::format("signal SIG{}", name) : fmt::format("signal {}", *exit.signal)};
}

}  // namespace

std::optional<CrashReport> check_obs_crash_with(CrashHistory& history, std::int64_t now,
                                                const fs::path& obs_logs_dir, ObsExit exit) {
    auto log_path = private_obs::newest_log(obs_logs_dir);
    if (!log_path) return std::nullopt;
    auto log = private_obs::read_log_ends(*log_path);
    if (!log) return std::nullopt;

    if (private_obs::tail_ended_in_order(log->tail)) return std::nullopt;
    auto last_lines = text_lines::split(log->tail);

    CrashReport report;
    report.log_file = log_path->string();
    report.obs_version = obs_version_of(log->head);
    // The test before subtracting keeps a short log from wrapping the unsigned start index. Empty
    // lines are dropped after the cut, so the tail may hold fewer than tail_lines.
    for (size_t i = last_lines.size() > tail_lines ? last_lines.size() - tail_lines : 0; i < last_lines.size(); ++i)
        if (auto line = normalise_line(last_lines[i]); !line.empty()) report.tail.push_back(std::move(line));
    report.os_version = os_version_of(log->head);
    report.gpu = line_value(log->head, "Loading up OpenGL on adapter ") + line_value(log->head, "Adapter 1:");
    report.frames = frames_of(exit);

    std::string name = log_path->filename().string();
    std::optional<std::string> log_name;
    // The history's writer replaces invalid UTF-8, so such a name would no longer compare equal
    // after a reload.
    if (files::is_utf8(name)) log_name = name;
    MatchOutcome outcome;
    // A log already examined is only looked up. Recording it again would let three checks of one
    // startup crash look like a crash loop.
    if (!log_name || history.last_obs_log != log_name) {
        // Recording comes before the loop test below, so this crash counts: two earlier startup
        // crashes within the window make it the third.
        outcome = history.record(report, CrashSource::Obs, now, exit.while_starting);
        history.last_obs_log = log_name;
    } else {
        outcome = history.lookup(report);
        report.already_recorded = true;
    }
    report.seen_before = outcome.seen_before;
    report.count = outcome.count;
    report.first_seen = outcome.first_seen;
    report.source = CrashSource::Obs;
    // A crash mid-show is relaunched whatever came before it.
    report.crash_loop = exit.while_starting && history.obs_crash_loop(now);
    return report;
}

std::optional<CrashReport> check_obs_crash(std::int64_t now, const std::optional<fs::path>& obs_logs_dir,
                                           ObsExit exit) {
    if (!obs_logs_dir) return std::nullopt;
    CrashHistory history = CrashHistory::load();
    auto report = check_obs_crash_with(history, now, *obs_logs_dir, exit);
    // Without a report the history is unchanged and needs no save. A failed save does not hold
    // back the report.
    if (report) (void)history.save();
    return report;
}

std::optional<CrashReport> check_obs_crash(std::int64_t now, ObsExit exit) {
    return check_obs_crash(now, private_obs::logs_dir(), exit);
}

std::string crash_notice(const CrashReport& report) {
    std::string_view name = report.source == CrashSource::Obs ? "OBS" : "Korvane";
    std::string first;
    // Comes first, so an OBS crash without a known signal gets this text even when seen_before is
    // set.
    if (report.source == CrashSource::Obs && report.frames.empty())
        first = fmt::format("⚠ {} crashed — no crash report was written, so this one cannot be matched "
                            "against earlier crashes.",
                            name);
    else if (report.seen_before)
        first = fmt::format("⚠ {} crashed — same crash as before ({} times now).", name, report.count);
    else
        first = fmt::format("⚠ {} crashed — first time this particular crash has been seen.", name);
    if (report.crash_loop)
        return fmt::format("{} It has crashed {}+ times in {} minutes, so Korvane has stopped restarting it "
                           "automatically.",
                           first, crash_loop_crashes, crash_loop_window_seconds / 60);
    if (report.source == CrashSource::Obs) return first + " It was restarted.";
    return first;
}

std::optional<AppCrashNotice> check_app_crash(std::int64_t now) {
    CrashHistory history = CrashHistory::load();
    std::optional<std::string> file_name;
    if (auto newest = diagnostics::latest_crash_report())
        file_name = text_lines::lossy_utf8(newest->filename().string());
    auto crash = diagnostics::latest_crash();
    std::optional<std::uint64_t> age;
    if (auto seconds = diagnostics::latest_crash_age()) age = static_cast<std::uint64_t>(seconds->count());
    auto report = history.record_app_crash(file_name, age, crash ? crash->message : "",
                                           crash ? crash->location : "", now);
    (void)history.save();
    // The save comes before this test because a report that is too old changes the history yet
    // gives no notice.
    if (!report) return std::nullopt;
    // A report exists only when a file name was passed in, so file_name holds a value here.
    return AppCrashNotice{crash_notice(*report), *file_name};
}

}  // namespace obs_crash
