#pragma once
// OBS statistics samples, one JSON object a line ("t" in seconds and OBS's GetStats keys, with the
// stream output's "streamBytes", "streamDroppedFrames", "streamTotalFrames", "congestion" and
// "recording" where wanted), fed through the App's statistics on a fake clock as one stream.
#include "app/desk_hooks/stream_health_state.h"
#include "base/result.h"

#include <functional>
#include <string>

struct StatsReplay {
    app::StreamWatch watch;
    stream_health::StreamStats stats;
    stream_health::DipTracker dips;
};

// `fps`: OBS's configured frame rate (0: each sample's own). `after_each` sees every sample's state.
korvane::Result<StatsReplay> replay_stats(const std::string& text, double fps,
                                          const std::function<void(double t, const StatsReplay&)>& after_each = {});
