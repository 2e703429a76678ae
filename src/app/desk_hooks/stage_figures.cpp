/*
 * Reduces the recent readings to one median per stage, then blends those into a single figure. A
 * stage without figures stays empty and is left out of the blend, not counted as zero.
 */
#include "app/desk_hooks/stage_figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

std::optional<double> upper_median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    // Four sorted values give index 2, the third.
    return values[values.size() / 2];
}

}  // namespace

StageFigures recent_figure(const std::deque<StageReading>& readings) {
    std::vector<double> render, encoder, upload;
    for (const auto& reading : readings) {
        if (reading.render) render.push_back(*reading.render);
        if (reading.encode) encoder.push_back(*reading.encode);
        if (reading.upload) upload.push_back(*reading.upload);
    }
    return {upper_median(std::move(render)), upper_median(std::move(encoder)), upper_median(std::move(upload))};
}

std::optional<double> overall_figure(const StageFigures& figures) {
    double sum = 0, weights = 0;
    std::optional<double> lowest;
    // Dividing by the weights present keeps a missing stage from lowering the mean. Figures 100,
    // 100 and 40 average 76, but the weakest allows only 55.
    for (const auto& [figure, weight] : {std::pair{figures.render, 30.0}, std::pair{figures.encoder, 30.0},
                                         std::pair{figures.upload, 40.0}}) {
        if (!figure) continue;
        const double value = std::clamp(*figure, 0.0, 100.0);
        sum += value * weight;
        weights += weight;
        lowest = lowest ? std::min(*lowest, value) : value;
    }
    if (!lowest) return std::nullopt;
    double mean = sum / weights;
    const double bound = *lowest + 15;
    if (std::isnan(mean) || mean > bound) mean = bound;
    return std::clamp(mean, 0.0, 100.0);
}

}  // namespace app
