/*
 * Measures how much one grey still differs from the one before it, and from a run of such figures
 * keeps whether a camera has moved and since when it has been still. The caller owns the state and
 * feeds it stills in order of arrival.
 */
#include "app/ptz/settle_check.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace app {

double settle_figure(const obs::GreyPicture& last, const obs::GreyPicture& now) {
    // Both sizes are divisors below.
    if (now.width == 0 || now.height == 0) return 0;
    std::array<double, 40> sums{};
    std::array<double, 40> counts{};
    const std::size_t n = std::min(last.pixels.size(), now.pixels.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t column = i % now.width, row = i / now.width;
        const std::size_t cell_row = std::min<std::size_t>(4, row * 5 / now.height);
        const std::size_t cell_column = std::min<std::size_t>(7, column * 8 / now.width);
        const std::size_t cell = cell_row * 8 + cell_column;
        sums[cell] += std::abs(int(last.pixels[i]) - int(now.pixels[i]));
        counts[cell] += 1;
    }
    std::vector<double> figures;
    for (std::size_t c = 0; c < 40; ++c)
        if (counts[c] > 0) figures.push_back(sums[c] / counts[c]);
    if (figures.empty()) return 0;
    std::sort(figures.begin(), figures.end());
    // With all 40 areas filled this is index 30 of the sorted figures, so strong change confined
    // to a few areas does not raise the result.
    return figures[std::min(figures.size() - 1, figures.size() * 3 / 4)];
}

void take_settle_still(SettleState& state, obs::GreyPicture still, std::chrono::steady_clock::time_point now) {
    if (state.last_still && state.last_still->width == still.width && state.last_still->height == still.height) {
        const double figure = settle_figure(*state.last_still, still);
        if (figure > moved_above) state.moved = true;
        // A figure from 4 to 6 ends the still period without counting as movement.
        if (figure < settled_below) {
            if (!state.still_since) state.still_since = now;
        } else {
            state.still_since.reset();
        }
    }
    state.last_still = std::move(still);
}

}  // namespace app
