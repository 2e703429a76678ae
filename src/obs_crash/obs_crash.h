#pragma once
// Recognising crashes: of the private OBS from its newest log (a run that did not reach OBS's
// orderly shutdown crashed), of Korvane from its own crash reports; fingerprints that tell one
// crash from another, and the notice the operator reads.
#include "obs_crash/crash_history.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace obs_crash {

// The last lines of a crashed run's log that its report keeps.
inline constexpr std::size_t tail_lines = 12;

// Drops a leading time of day ("12:34:56.789: "), turns every run of digits into "#", trims.
std::string normalise_line(std::string_view line);

// The trimmed rest, after the needle, of the first line that contains the needle; empty if none.
std::string line_value(std::string_view text, std::string_view needle);

// 16 lowercase hexadecimal digits of SHA-256 over version, OS, adapter, frames and tail.
std::string fingerprint(const CrashReport& report);

// What the launcher knows of how OBS's last run ended, when it saw it end.
struct ObsExit {
    std::optional<int> signal;  // the signal that ended it
    // False when OBS had been connected for startup_grace or longer: a crash mid-show, which
    // is relaunched at once and never counts towards the crash loop.
    bool while_starting = true;
};

// An OBS connected for this long had finished starting.
inline constexpr std::chrono::seconds startup_grace{30};

// Examines OBS's last run from its newest log in `obs_logs_dir` (the "logs" folder of the
// private OBS's configuration folder). Answers the crash, or none when the run ended in order
// or cannot be examined. Records a new crash in the history and saves it.
std::optional<CrashReport> check_obs_crash(std::int64_t now,
                                           const std::optional<std::filesystem::path>& obs_logs_dir,
                                           ObsExit exit = {});

// The same for the private OBS: its logs folder is private_obs::logs_dir().
// This is what the OBS connection runs (on its pool for blocking work) before each launch.
std::optional<CrashReport> check_obs_crash(std::int64_t now, ObsExit exit = {});

// The same over a history the caller keeps (used by check_obs_crash; handy for tests).
std::optional<CrashReport> check_obs_crash_with(CrashHistory& history, std::int64_t now,
                                                const std::filesystem::path& obs_logs_dir, ObsExit exit);

// The one-paragraph notice for the operator.
std::string crash_notice(const CrashReport& report);

// The start-of-run step of the application object: records Korvane's own newest crash report
// (from the log folder) in the history, saves it, and answers the notice with the report's
// file name when there is something to tell.
struct AppCrashNotice {
    std::string notice;
    std::string crash_file;
};
std::optional<AppCrashNotice> check_app_crash(std::int64_t now);

}  // namespace obs_crash
