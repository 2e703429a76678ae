#pragma once
// The whole computer's load over the last samples, the settings a stream runs with, and how the
// load now compares with what this setup needed on earlier streams.
#include "stream_health/session_history.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace stream_health {

struct StreamSetup {
    double fps = 0;
    std::uint32_t video_kbps = 0;  // 0: not known
    std::uint32_t audio_kbps = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const StreamSetup&) const = default;
};

inline constexpr std::size_t kept_load_samples = 15;

struct SampleWindow {
    std::deque<MachineBaseline> samples;  // oldest first

    void push(const MachineBaseline& sample);
    // The median CPU with the newest sample's processes and memory; none when empty.
    std::optional<MachineBaseline> median() const;
    std::optional<float> max_value() const;
    // From 5 samples on, the peak rises to the median.
    void keep_median_peak(std::optional<float>& peak) const;
};

// 0 could not be compared, 1 similar, 2 much busier then, 3 busier now.
enum class LoadComparison : std::uint8_t { NotCompared = 0, Similar, BusierThen, BusierNow };

// The frame's judgement of the window against the expected load, with its hysteresis.
struct LoadJudge {
    LoadComparison comparison = LoadComparison::NotCompared;
    bool running_hot = false;
    std::optional<bool> sustained;  // none: not judged
    std::size_t samples_over = 0;

    void judge(const SampleWindow& window, std::optional<float> expected);
};

}  // namespace stream_health
