#pragma once
// How each finished stream went on this computer: the last 20 streams in "stream-health.json",
// so that before the next show Korvane can say whether tonight's settings held up before.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stream_health {

// Which stage fell behind.
enum class Bottleneck { Render, Encode, Upload };

// The whole computer's load.
struct MachineBaseline {
    float cpu_pct = 0;
    float mem_pct = 0;
    std::uint64_t processes = 0;
    bool operator==(const MachineBaseline&) const = default;
};

// A stretch during which a stage's figure stayed below 85.
struct DipRecord {
    Bottleneck part = Bottleneck::Render;
    double low = 0;
    double secs = 0;
    std::uint64_t frames_lost = 0;
    double at_secs = 0;  // since the stream started
    bool operator==(const DipRecord&) const = default;
};

// One finished stream; `ended` (UNIX seconds) is also its identity for setting it aside.
struct SessionRecord {
    std::int64_t ended = 0;
    double worst_render_pct = 0;
    double worst_encode_pct = 0;
    float worst_congestion = 0;
    std::optional<double> net_lost_pct;
    double peak_cpu = 0;
    std::optional<std::uint32_t> video_kbps;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double fps = 0;
    std::optional<MachineBaseline> baseline;
    std::optional<float> sustained_cpu;
    std::vector<DipRecord> dips;  // most frames lost first, at most 20
    bool set_aside = false;
    bool operator==(const SessionRecord&) const = default;

    bool fell_behind() const;
    bool upload_trouble() const;
    bool troubled() const { return fell_behind() || upload_trouble(); }
    std::optional<float> cpu_figure() const;
    double severity() const;
};

inline constexpr std::size_t kept_sessions = 20;
inline constexpr const char* history_file_name = "stream-health.json";

// "stream-health.json" in $KORVANE_STREAM_HEALTH_DIR when set (not blank), else in the data
// folder; none without one.
std::optional<std::filesystem::path> history_path();

struct SessionHistory {
    std::vector<SessionRecord> sessions;  // oldest first
    bool operator==(const SessionHistory&) const = default;

    // An unreadable file reads as empty; it is moved aside first (never overwritten in place),
    // and `moved_aside` says where.
    static SessionHistory load(std::optional<std::filesystem::path>* moved_aside = nullptr);
    // The path written, or why not.
    korvane::Result<std::filesystem::path> save() const;
    // Appends (keeping the last 20) and saves; the record stays in memory when saving fails.
    korvane::Result<std::filesystem::path> record(SessionRecord session);
    // Both roll back when saving fails.
    korvane::Result<void> set_aside(std::int64_t ended);
    korvane::Result<std::size_t> count_all_again();
    // The whole history forgotten (the Machine menu's confirmed forget); rolls back likewise.
    korvane::Result<void> forget_all();

    std::size_t set_aside_count() const;
};

// The file's text, and the history read back from text (none: unreadable).
std::string history_text(const SessionHistory& history);
korvane::Result<SessionHistory> history_from_text(std::string_view text);

}  // namespace stream_health
