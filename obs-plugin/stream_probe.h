#pragma once
// The stream probe: ten times a second it reads OBS's stream output counters (bytes, dropped
// and total frames, congestion) into a two-second window; "stream_quality" turns the window
// into figures and a 0 … 100 score. It only reads OBS's counters, never touches the stream.
#include <obs.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace stream_probe {

struct Tick {
    std::chrono::steady_clock::time_point at;
    std::uint64_t bytes = 0;
    std::int32_t dropped = 0;
    std::int32_t total = 0;
    float congestion = 0;
};

struct Quality {
    double kbps_mean = 0;
    double jitter = 0;
    std::uint32_t stalls = 0;
    std::uint32_t buckets = 0;
    float congestion_peak = 0;
    float congestion_mean = 0;
    std::int32_t dropped_delta = 0;
    std::int32_t total_delta = 0;

    std::uint8_t score() const;
};

// The figures of a window, oldest tick first; none for 2 ticks or fewer or no usable interval.
std::optional<Quality> quality_of(std::span<const Tick> window);
// A float as a whole number toward zero, saturating at the 64-bit limits, NaN as 0.
std::int64_t saturating_whole(double value);

void start();
void shutdown();
void handle_stream_quality(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace stream_probe
