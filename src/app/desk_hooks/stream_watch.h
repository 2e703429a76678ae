#pragma once
// What the desk keeps of OBS's statistics while it streams or records: the separate-file guard,
// the render load, the per-sample stage figures and the counters they are measured against.
#include "app/desk_hooks/stream_figures.h"
#include "app/status_line.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One GetStats answer; counters OBS didn't send read 0, figures it didn't send are absent.
struct StatsSample {
    double cpu_usage = 0;
    double active_fps = 0;
    std::optional<double> render_ms;
    std::optional<double> disk_mb;
    double memory_mb = 0;
    std::uint32_t render_skipped = 0;
    std::uint32_t render_total = 0;
    std::uint32_t output_skipped = 0;
    std::uint32_t output_total = 0;
};
StatsSample stats_sample_of(const nlohmann::json& stats);

// Render, encode and upload figures (0..100, 100 best) of one sample, and the frames lost since
// the one before.
struct StageReading {
    std::optional<double> render;
    std::optional<double> encode;
    std::optional<double> upload;
    std::uint64_t lost = 0;
    bool operator==(const StageReading&) const = default;
};

struct StreamWatch {
    IsoGuard iso;
    std::vector<std::string> iso_recordings;  // the separate files running with the recording
    bool iso_stopped = false;                 // until OBS reports the recording stopped
    std::optional<Clock::time_point> recording_since;
    std::deque<double> render_load;  // at most 15
    std::optional<double> last_render_ms;
    std::optional<std::uint32_t> prev_output_skipped;
    std::optional<std::uint32_t> prev_output_total;
    std::optional<std::uint64_t> prev_stream_skipped;
    std::optional<std::uint64_t> prev_stream_total;
    std::deque<StageReading> stage_figures;  // at most 90
    std::uint64_t stream_samples = 0;         // samples taken while the stream ran
    std::optional<StatsSample> last_stats;  // OBS's last GetStats, for Quick Status
    std::deque<std::pair<Clock::time_point, double>> recent_fps;  // the last 30 s of OBS's frame rate
    std::optional<double> lowest_recent_fps;                      // and the lowest of them
    // The stream output's own counters, as the last stream status gave them.
    double congestion = 0;
    std::uint64_t stream_skipped = 0;
    std::uint64_t stream_total = 0;
    std::uint64_t stream_bytes = 0;
};

// The losses over the statistics' whole sample window (up to a minute), which the encode and
// upload figures are measured on when given.
struct WindowLoss {
    double secs = 0;
    double encode_pct = 0;
    double net_drop_pct = 0;
    double congestion = 0;
};

// Folds one sample in and answers its figures. `configured_fps`: OBS's video frame rate (0 when
// unknown: the sample's active rate stands in). Without a window the encode and upload figures
// are measured between this sample and the one before.
StageReading take_stats_sample(StreamWatch& watch, const StatsSample& sample, double configured_fps, bool streaming,
                               bool recording, const std::optional<WindowLoss>& window = std::nullopt);

// Adds the rate to the last 30 s of them and gives the lowest of those.
double lowest_recent_fps(std::deque<std::pair<Clock::time_point, double>>& recent, Clock::time_point now, double fps);

// "{:02}:{:02}:{:02}" of the recording's seconds, or of the offset with its tenths.
std::string recording_offset_text(std::optional<std::uint64_t> offset_ms, std::uint64_t recording_secs);

}  // namespace app
