#pragma once
// The stream's recent stage figures and the one quality figure made of them (0 to 100, 100
// best): what the menu bar shows while OBS streams or records.
#include "app/desk_hooks/stream_watch.h"

#include <deque>
#include <optional>

namespace app {

struct StageFigures {
    std::optional<double> render;
    std::optional<double> encoder;
    std::optional<double> upload;
};

// Per stage, the median of the figures the readings hold (the upper one of an even count).
StageFigures recent_figure(const std::deque<StageReading>& readings);
// Render 30, encoder 30, upload 40, weighted; never more than 15 above the weakest stage. None
// without any figure.
std::optional<double> overall_figure(const StageFigures& figures);

}  // namespace app
