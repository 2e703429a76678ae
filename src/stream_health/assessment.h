#pragma once
// Tonight's settings against the streams on file: whether they failed before, failed despite a
// clean stream at the same load, or failed only now and then; and what to change.
#include "stream_health/machine_window.h"
#include "stream_health/session_history.h"
#include "stream_health/stream_stats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace stream_health {

enum class Outcome { NoTrouble, Failed, FailedDespiteClean, Intermittent };

struct StreamAssessment {
    Outcome outcome = Outcome::NoTrouble;
    std::optional<SessionRecord> worst;
    std::optional<SessionRecord> counterpart;
    std::size_t troubled_count = 0;
    std::size_t comparable_count = 0;
};

enum class LoadSource { FromFailedStream, FromCleanStreams };
struct ExpectedLoad {
    float cpu_pct = 0;
    LoadSource source = LoadSource::FromCleanStreams;
};

// One worded judgement. `stage`: 1 fine, 2 this computer or its GPU, 3 the encoder, 4 the
// upload; `severity`: 0 fine, 1 warning, 2 serious.
struct HealthLine {
    std::string text;
    std::uint8_t stage = 1;
    std::uint8_t severity = 0;
    bool operator==(const HealthLine&) const = default;
};

struct FrameRateChange {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
    bool operator==(const FrameRateChange&) const = default;
};
struct SizeChange {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const SizeChange&) const = default;
};
struct Advice {
    std::string title;
    std::string detail;
    std::variant<FrameRateChange, SizeChange> change;
};

// The record of a stream that just ended: the statistics' worst values, the setup it ran with,
// the machine's load and the stream's sustained CPU peak, and its dips (the first 20).
SessionRecord finished_stream(std::int64_t ended, const StreamStats& stats, const StreamSetup& setup,
                              std::optional<MachineBaseline> load_now, std::optional<float> sustained_cpu,
                              std::vector<DipRecord> dips);

bool comparable(const SessionRecord& record, const StreamSetup& setup);
std::size_t comparable_count(const SessionHistory& history, const StreamSetup& setup);
StreamAssessment assess(const SessionHistory& history, const StreamSetup& setup);
std::optional<ExpectedLoad> expected_load(const SessionHistory& history, const StreamSetup& setup);
std::optional<HealthLine> verdict_lines(const SessionHistory& history, const StreamSetup& setup,
                                        std::optional<MachineBaseline> load_now, LoadComparison comparison);
std::optional<std::string> history_rows(const SessionHistory& history, const StreamSetup& setup);
std::optional<std::string> dip_summary(const std::vector<SessionRecord>& sessions, const StreamSetup& setup);
// "Earlier today", "Yesterday", "On Mar 7", or "On an earlier stream" (local time).
std::string date_label(std::int64_t ended);
// Same, with today given (tests).
std::string date_label(std::int64_t ended, std::int64_t now);
std::vector<Advice> advice(const StreamSetup& setup, const SessionRecord& record);
std::vector<HealthLine> report_lines(const StreamSetup& setup, const StreamStats& stats,
                                     std::optional<double> sustained_kbps);

}  // namespace stream_health
