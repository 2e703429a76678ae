#pragma once
// What the desk keeps for stream health: the history on file, the live statistics and the
// running stream's dips, the machine load sampled every 2 s, the companion plugin's steadiness
// reading and the last reachability check.
#include "app/desk_hooks/stream_watch.h"
#include "app/status_line.h"
#include "base/channel.h"
#include "platform/machine_load.h"
#include "stream_health/assessment.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace app {

// The companion plugin's stream steadiness, as its last "stream_quality" answer gave it.
struct SteadinessReading {
    enum class State { NotStreaming, Measured, NeedsPlugin };
    State state = State::NotStreaming;
    std::uint8_t score = 100;
    std::uint32_t jitter_pct = 0;
    std::uint32_t stalls = 0;
    std::uint32_t buckets = 0;
    std::uint32_t congestion_peak_pct = 0;
};

// The plugin's figures as the poll hands them over; members of the wrong type take their defaults.
struct StreamQualityFigures {
    bool sampled = false;
    std::uint8_t score = 100;
    std::uint32_t jitter_pct = 0, stalls = 0, buckets = 0, congestion_peak_pct = 0;
    std::optional<std::uint32_t> video_kbps, audio_kbps;  // only above 0
    std::optional<std::string> encoder;                   // only when not empty
};
StreamQualityFigures stream_quality_figures(const nlohmann::json& reply);

// One statistics sample as the live statistics take it, with the stream output's counters the
// watch last had; the window's losses the stage figures are measured on; a reading as a figure
// reading.
stream_health::StreamSample health_sample(const StatsSample& sample, const StreamWatch& watch, Clock::time_point at,
                                          bool streaming, bool recording);
WindowLoss window_loss(const stream_health::StreamStats& stats);
stream_health::FigureReading figure_reading(const StageReading& reading);

struct StreamHealthState {
    stream_health::SessionHistory history;
    stream_health::StreamStats stats;
    stream_health::DipTracker dips;
    std::optional<Clock::time_point> stream_started_at;

    // The machine's load: one sample every 2 s on a worker of its own, which the frame only reads
    // (no system call of the frame's); the last 15 kept. The worker ends with this state.
    struct LoadSampler {
        // What wakes the worker between samples: a sample wanted at once, or the end.
        struct Wake {
            std::mutex mutex;
            std::condition_variable woken;
            bool now = false;  // sample at once
            bool stop = false;
            void tell(bool Wake::*what) {
                {
                    std::lock_guard lock(mutex);
                    this->*what = true;
                }
                woken.notify_all();
            }
        };
        std::shared_ptr<std::atomic<bool>> by_app = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<Wake> wake = std::make_shared<Wake>();
        bool started = false;
        LoadSampler() = default;
        LoadSampler(const LoadSampler&) = delete;
        LoadSampler& operator=(const LoadSampler&) = delete;
        ~LoadSampler() { wake->tell(&Wake::stop); }
    };
    LoadSampler load_sampler;
    std::shared_ptr<Channel<platform::MachineLoad>> load_samples = std::make_shared<Channel<platform::MachineLoad>>();
    bool processes_wanted = false;  // the Preflight window wants the applications broken down
    std::uint64_t memory_used_mb = 0, memory_total_mb = 0;
    stream_health::SampleWindow load_window;
    stream_health::LoadJudge load_judge;
    std::optional<stream_health::MachineBaseline> load_now;  // the window's median
    std::optional<float> stream_cpu_peak;                    // sustained, of the running stream
    std::optional<float> load_peak;                          // raised while streaming

    // The plugin's steadiness and the bitrates it read from OBS's profile.
    SteadinessReading steadiness;
    std::optional<std::uint32_t> configured_video_kbps, configured_audio_kbps;
    std::optional<std::string> stream_encoder;

    // The reachability probe's last answer; none before the first, and for good while it is off
    // (no targets, or a target that isn't an address).
    std::optional<bool> internet_reachable;
    bool internet_check_off = false;
    std::shared_ptr<Channel<bool>> reachability = std::make_shared<Channel<bool>>();
};

}  // namespace app
