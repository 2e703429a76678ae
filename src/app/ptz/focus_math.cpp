/*
 * Picks lens values to try, measures how sharp a still is and finds the focus at which measured
 * sharpness peaks. The functions hold no state and pass plain values: evenly_spaced_u16 makes a
 * list of steps, still_sharpness gives one figure per still, and best_focus turns (focus, figure)
 * pairs into one value. focus_window is evenly_spaced_u16 over a small range around a saved focus.
 */
#include "app/ptz/focus_math.h"

#include <algorithm>
#include <cmath>

namespace app {

std::vector<std::uint16_t> evenly_spaced_u16(std::uint16_t a, std::uint16_t b, std::size_t n) {
    if (n == 0) return {};
    if (b < a) std::swap(a, b);
    if (n == 1) return {a};
    std::vector<std::uint16_t> values;
    // Each value is worked out from a, so rounding doesn't add up and the last one is exactly b: 0
    // to 14 in 7 values gives 0, 2, 4, 7, 9, 11, 14. A range shorter than n - 1 repeats values.
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(static_cast<std::uint16_t>(a + i * std::size_t(b - a) / (n - 1)));
    return values;
}

std::uint16_t largest_sweep_step(std::span<const std::uint16_t> positions, std::uint16_t start) {
    std::uint16_t largest = start;
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (positions[i] > positions[i - 1]) largest = std::max<std::uint16_t>(largest, positions[i] - positions[i - 1]);
    return largest;
}

std::optional<std::uint16_t> best_focus(std::vector<std::pair<std::uint16_t, float>> samples) {
    if (samples.size() < 2) return std::nullopt;
    std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t b = 0;
    // Of equal figures the one at the higher focus wins, and a NaN gives way to whatever follows
    // it.
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (std::isnan(samples[b].second) || samples[i].second >= samples[b].second) b = i;
    if (b == 0 || b + 1 == samples.size()) return std::nullopt;
    const double s0 = samples[b - 1].second, s1 = samples[b].second, s2 = samples[b + 1].second;
    const double f0 = samples[b - 1].first, f1 = samples[b].first, f2 = samples[b + 1].first;
    const double m = s0 - 2 * s1 + s2;
    // A negated test, so that NaN also lands here; without a downward curve there is no peak to
    // refine.
    if (!(m < 0)) return samples[b].first;
    const double step = std::max(0.0, f2 - f0) * 0.5;
    if (step <= 0) return samples[b].first;
    // Focus 100, 110, 120 with figures 4, 10, 8 gives m = -8 and step = 10, so the peak is at
    // 112.5, rounded to 113.
    const double f = std::round(f1 + (s0 - s2) * step / (2 * m));
    if (!std::isfinite(f)) return samples[b].first;
    return static_cast<std::uint16_t>(std::clamp(std::clamp(f, f0, f2), 0.0, 65535.0));
}

std::vector<std::uint16_t> focus_window(std::uint16_t saved, std::uint16_t range_min, std::uint16_t range_max) {
    if (range_max < range_min) std::swap(range_min, range_max);
    // Held in int, so f - 9 can go below zero and be cut to the range instead of wrapping.
    const int f = std::clamp<int>(saved, range_min, range_max);
    const auto low = static_cast<std::uint16_t>(std::max<int>(range_min, f - 9));
    const auto high = static_cast<std::uint16_t>(std::min<int>(range_max, f + 9));
    return evenly_spaced_u16(low, high, 7);
}

float still_sharpness(const obs::StillPicture& still, const std::array<float, 4>& box, bool oval) {
    const long w = still.width, h = still.height;
    if (w < 3 || h < 3 || still.rgba.size() < std::size_t(w) * std::size_t(h) * 4) return 0;
    const double x0 = std::clamp(double(box[0]), 0.0, 1.0), y0 = std::clamp(double(box[1]), 0.0, 1.0);
    const double x1 = std::clamp(double(box[0]) + box[2], 0.0, 1.0), y1 = std::clamp(double(box[1]) + box[3], 0.0, 1.0);
    // The picture's outermost pixels are left out, since the Laplacian below reads the four
    // neighbours of each pixel.
    const long left = std::max(1L, long(x0 * w)), right = std::min(w - 1, long(x1 * w));
    const long top = std::max(1L, long(y0 * h)), bottom = std::min(h - 1, long(y1 * h));
    if (right <= left + 2 || bottom <= top + 2) return 0;
    auto luma = [&](long c, long r) {
        const auto* p = &still.rgba[(std::size_t(r) * std::size_t(w) + std::size_t(c)) * 4];
        return double((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    };
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = std::max(1.0, (right - left) / 2.0), ry = std::max(1.0, (bottom - top) / 2.0);
    double sum = 0, squares = 0;
    std::size_t counted = 0;
    for (long r = top; r < bottom; ++r)
        for (long c = left; c < right; ++c) {
            if (oval) {
                const double ex = (c + 0.5 - cx) / rx, ey = (r + 0.5 - cy) / ry;
                if (ex * ex + ey * ey > 1) continue;
            }
            const double l = 4 * luma(c, r) - luma(c - 1, r) - luma(c + 1, r) - luma(c, r - 1) - luma(c, r + 1);
            sum += l;
            squares += l * l;
            ++counted;
        }
    if (counted == 0) return 0;
    const double mean = sum / double(counted);
    return static_cast<float>(squares / double(counted) - mean * mean);
}

}  // namespace app
