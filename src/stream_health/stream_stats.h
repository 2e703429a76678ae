#pragma once
// OBS's statistics turned into plain judgements: which stage falls behind (rendering, encoding,
// uploading or the recording disk) over the last minute, the worst of each since the start, the
// serious episodes, and the dips a stream went through.
#include "stream_health/session_history.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace stream_health {

using Instant = std::chrono::steady_clock::time_point;

// One reading of OBS's statistics.
struct StreamSample {
    Instant taken_at{};
    double cpu_usage = 0;
    double active_fps = 0;
    std::uint64_t render_skipped_frames = 0;
    std::uint64_t render_total_frames = 0;
    std::uint64_t output_skipped_frames = 0;
    std::uint64_t output_total_frames = 0;
    std::uint64_t stream_bytes = 0;
    std::uint64_t stream_dropped_frames = 0;
    std::uint64_t stream_total_frames = 0;
    double free_disk_mb = 0;
    double render_time_ms = 0;
    std::optional<float> congestion;  // only while streaming
    bool recording = false;
};

enum class StreamVerdict : std::uint8_t { Measuring = 0, Fine, RenderBehind, EncodeBehind, UploadBehind, DiskLow };

struct WindowRates {
    double render_loss_pct = 0;
    double encode_loss_pct = 0;
    double net_drop_pct = 0;
    double kbps = 0;
    double cpu_usage = 0;
    double active_fps = 0;
    double window_secs = 0;
    double free_disk_mb = 0;
    float congestion = 0;
    bool recording = false;
    StreamVerdict verdict = StreamVerdict::Measuring;
    std::uint8_t severity = 0;  // 0 none, 1 warning, 2 serious
};

struct Episode {
    StreamVerdict verdict = StreamVerdict::Fine;
    double peak = 0;
    bool operator==(const Episode&) const = default;
};

// One entry of the stage figure history (0..100, 100 perfect).
struct FigureReading {
    std::optional<double> render;
    std::optional<double> encoder;
    std::optional<double> upload;
    std::uint64_t frames_lost = 0;
};

struct StreamStats {
    std::deque<StreamSample> samples;  // the last 60 seconds, oldest first
    std::vector<Episode> episodes;
    double worst_render_pct = 0;
    double worst_encode_pct = 0;
    double worst_net_drop_pct = 0;
    double peak_cpu = 0;
    float worst_congestion = 0;
    std::deque<FigureReading> readings;  // at most 90

    void push_sample(const StreamSample& sample);
    WindowRates window_rates() const;
    void push_reading(const FigureReading& reading);
};

// The dips of the running stream, one open stretch per stage at most.
class DipTracker {
public:
    void update(const FigureReading& reading, double secs_since_start);
    // Closes the open dips and answers every dip, most frames lost first; leaves the tracker empty.
    std::vector<DipRecord> finish();
    void reset() { *this = DipTracker{}; }

private:
    struct Open {
        double low = 0;
        double secs = 0;
        std::uint64_t frames_lost = 0;
        double at_secs = 0;
    };
    std::optional<Open> open_[3];
    std::vector<DipRecord> closed_;
};

// "dipped to 62% for 8s · 3 frames lost"
std::string stage_dip_text(double low, double secs, std::uint64_t frames_lost);
// The one sentence the window's verdict says.
std::string headline(const WindowRates& rates);

}  // namespace stream_health
