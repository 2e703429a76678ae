/*
 * Estimates the focus at a point by weighting nearby samples of the map by closeness, measured in
 * cells and not in pixels.
 */
#include "app/show/focus_map_lookup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

std::optional<std::uint16_t> ptz_focus_at(const std::vector<std::uint16_t>& map, float x, float y) {
    const double px = 8.0 * std::clamp(double(x), 0.0, 1.0);
    const double py = 5.0 * std::clamp(double(y), 0.0, 1.0);
    std::vector<std::pair<double, double>> near;  // (squared distance, value)
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] == no_focus_sample) continue;
        // Sample 9 is column 1, row 1, so its centre is (1.5, 1.5).
        const double dx = double(i % 8) + 0.5 - px, dy = double(i / 8) + 0.5 - py;
        near.emplace_back(dx * dx + dy * dy, map[i]);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (near.size() > 4) near.resize(4);
    if (near.empty()) return std::nullopt;
    double value = near.front().second;
    // Within a tenth of a cell the sample is used as is, which also avoids dividing by zero.
    // Otherwise, values 100 and 200 at squared distances 0.25 and 1 give 600 / 5 = 120.
    if (near.front().first >= 0.01) {
        double sum = 0, weights = 0;
        for (const auto& [d, v] : near) {
            sum += v / d;
            weights += 1 / d;
        }
        value = sum / weights;
    }
    return static_cast<std::uint16_t>(std::clamp(std::round(value), 0.0, 65535.0));
}

}  // namespace app
