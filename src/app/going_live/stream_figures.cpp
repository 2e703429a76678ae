/*
 * Turns skipped-frame counters into an alarm over a short window, and loads and losses into
 * figures from 0 to 100, where 100 is best. The alarm's state lives in the caller's IsoGuard and
 * expects running totals in order; the other functions keep no state.
 */
#include "app/going_live/stream_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace app {

namespace {

constexpr std::size_t iso_window = 3;

double figure(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0; }

}  // namespace

std::optional<std::uint32_t> iso_guard_sample(IsoGuard& guard, std::uint32_t render_skipped,
                                              std::uint32_t output_skipped, bool guarding) {
    const std::uint64_t sum = std::uint64_t{render_skipped} + output_skipped;
    const auto skipped = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
    // Stored even when not guarding, so guarding begins from a current baseline.
    const auto previous = std::exchange(guard.skipped_total, skipped);
    if (!guarding) {
        guard.window.clear();
        return std::nullopt;
    }
    if (previous) {
        // A total that fell counts as 0 instead of wrapping around.
        guard.window.push_back(skipped > *previous ? skipped - *previous : 0);
        while (guard.window.size() > iso_window) guard.window.pop_front();
    }
    const std::uint64_t total = std::accumulate(guard.window.begin(), guard.window.end(), std::uint64_t{0});
    // Steps of 2, 2, 2 trip it, as does a single 4; 3, 2, 0 doesn't.
    const bool behind = total > 5 || std::any_of(guard.window.begin(), guard.window.end(), [](auto n) { return n > 3; });
    if (!behind) return std::nullopt;
    guard.window.clear();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<double> render_load(double render_ms, double fps) {
    if (!(render_ms > 0) || !(fps > 0) || !std::isfinite(render_ms) || !std::isfinite(fps)) return std::nullopt;
    // 8 ms at 50 fps is 40%.
    return render_ms / (1000.0 / fps) * 100.0;
}

double render_figure(double median_load) {
    if (median_load <= 50) return 100;
    // A load of 75 gives 50.
    return figure(100 - 2 * (median_load - 50));
}

double encode_figure(double encode_loss_percent) { return figure(100 - 20 * encode_loss_percent); }

double upload_figure(double output_loss_percent, double congestion) {
    const double loss = figure(100 - 20 * output_loss_percent);
    if (std::isnan(congestion)) return loss;
    // Congestion of 0.3 gives 50.
    return std::min(loss, figure(100 - congestion / 0.6 * 100));
}

}  // namespace app
