#pragma once
// The history of crashes of the private OBS and of Korvane itself, kept in "obs-crashes.json"
// in the data folder. A crash is known by its fingerprint; the timelines of crash times tell
// the OBS connection when OBS keeps crashing.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obs_crash {

enum class CrashSource { Obs, Korvane };

std::string_view source_name(CrashSource source);

// One distinct crash (one fingerprint).
struct CrashRecord {
    std::string fingerprint;
    CrashSource source = CrashSource::Obs;
    std::int64_t first_seen = 0;
    std::int64_t last_seen = 0;
    std::uint32_t count = 1;
    std::string obs_version;
    std::vector<std::string> tail;

    bool operator==(const CrashRecord&) const = default;
};

// One crash as a check found it: the input of the fingerprint and of the notice. Never stored.
struct CrashReport {
    std::string log_file;      // OBS: the log's full path; Korvane: its crash report's file name
    std::string obs_version;
    std::string os_version;
    std::string gpu;
    std::vector<std::string> tail;
    std::vector<std::string> frames;
    bool seen_before = false;
    std::uint32_t count = 0;
    std::int64_t first_seen = 0;
    CrashSource source = CrashSource::Obs;
    bool crash_loop = false;
    // The same OBS log was examined before: its crash was recorded (and told) then.
    bool already_recorded = false;
};

// How a crash matched the history.
struct MatchOutcome {
    bool seen_before = false;
    std::uint32_t count = 0;
    std::int64_t first_seen = 0;
};

inline constexpr std::size_t timeline_kept = 200;
inline constexpr std::int64_t crash_loop_window_seconds = 600;
inline constexpr std::size_t crash_loop_crashes = 3;
inline constexpr std::uint64_t old_app_crash_seconds = 43'200;

struct CrashHistory {
    std::optional<std::string> last_korvane_crash_file;
    std::optional<std::string> last_obs_log;
    std::vector<CrashRecord> crashes;
    // Every recorded crash of either source, oldest first.
    std::vector<std::int64_t> timeline;
    // The crashes of OBS while it started: only these decide the crash loop, so neither
    // crashes of Korvane nor crashes of an OBS that was running a show stop it from starting.
    std::vector<std::int64_t> obs_timeline;

    bool operator==(const CrashHistory&) const = default;

    // "obs-crashes.json" in the data folder; none when there is no data folder.
    static std::optional<std::filesystem::path> path();
    // The stored history; the empty history when the file is missing or cannot be read.
    static CrashHistory load();
    static CrashHistory load_from(const std::filesystem::path& file);
    korvane::Result<void> save() const;
    korvane::Result<void> save_to(const std::filesystem::path& file) const;

    // Adds one crash at `now` and answers how it matched before. `while_starting`: an OBS crash
    // that counts towards the crash loop.
    MatchOutcome record(const CrashReport& report, CrashSource source, std::int64_t now,
                        bool while_starting = true);
    MatchOutcome lookup(const CrashReport& report) const;

    // Korvane's own newest crash report at start: answers the crash to tell the operator about,
    // or none (no report, already dealt with, or older than 12 hours). The caller saves.
    std::optional<CrashReport> record_app_crash(const std::optional<std::string>& report_file,
                                                std::optional<std::uint64_t> age_seconds,
                                                std::string_view panic_message,
                                                std::string_view panic_location, std::int64_t now);

    // Whether OBS crashed while starting crash_loop_crashes times within the window before `now`.
    bool obs_crash_loop(std::int64_t now) const;
};

// The file's text (two-space indent, keys in field order, no final line feed) and its reader.
std::string history_to_json(const CrashHistory& history);
korvane::Result<CrashHistory> history_from_json(std::string_view text);

}  // namespace obs_crash
