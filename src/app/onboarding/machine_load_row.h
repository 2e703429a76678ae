#pragma once
// The extras under Preflight's "Stream settings vs. this machine" row: the whole computer's load
// against what these settings needed before, what to change after a stream that fell behind, and
// "Don't count this stream" for the stream the warning rests on.
#include "stream_health/assessment.h"
#include "stream_health/machine_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Single readings that reached the warning line, and whether they come often enough to matter.
struct LoadSpikes {
    std::uint64_t count = 0;
    bool frequent = false;
};

struct MachineLoadView {
    float current = 0;
    std::optional<float> peak;
    std::optional<stream_health::ExpectedLoad> baseline;  // none: no stream at these settings yet
    std::uint64_t streams = 0;
    std::uint64_t window_secs = 0;
    stream_health::LoadComparison state = stream_health::LoadComparison::NotCompared;
    std::optional<LoadSpikes> spikes;  // none: no line, or too few readings to judge
};

struct MachineLoadExtras {
    std::optional<MachineLoadView> load_bar;
    std::optional<std::string> quiet_note;
    std::vector<stream_health::Advice> advice;
    std::optional<std::int64_t> set_aside;  // `ended` of the stream the row's warning rests on
};

struct MachineLoadFacts {
    const stream_health::SessionHistory& history;
    stream_health::StreamSetup setup;
    bool video_known = false;
    const stream_health::SampleWindow& window;
    stream_health::LoadComparison comparison = stream_health::LoadComparison::NotCompared;
    std::size_t spikes = 0;                 // readings at or above the line
    std::optional<bool> spikes_frequent;    // none: not judged
};
MachineLoadExtras machine_load_extras(const MachineLoadFacts& facts);

// The bar's row text, e.g. "machine 40% · no drops at 35% (1 stream) · warns at 50%".
std::string load_row_text(const MachineLoadView& view);
// " · 3 spikes" after the row text, empty without spikes.
std::string spike_text(const MachineLoadView& view);

// Draws the extras under the row titled exactly "Stream settings vs. this machine", nothing under
// any other; the `ended` of the stream whose "Don't count this stream" was clicked.
std::optional<std::int64_t> stream_settings_row_extras(const std::string& title, const MachineLoadExtras& extras);

}  // namespace app
