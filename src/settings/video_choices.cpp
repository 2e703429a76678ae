/*
 * Derives output sizes from a canvas by dividing it by fixed factors, and turns a frame rate into
 * its display text.
 */
#include "settings/video_choices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace settings {

namespace {

constexpr std::array<float, 9> scale_factors = {1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f};

std::uint32_t scaled_side(std::uint32_t side, float factor) {
    const float rounded = std::round(static_cast<float>(side) / factor);  // halves away from zero
    // Clamped as a double because a float can't hold the largest 32-bit value: 4294967295 becomes
    // 4294967296, which would not fit the result.
    return static_cast<std::uint32_t>(
        std::clamp(static_cast<double>(rounded), 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

}  // namespace

std::vector<OutputSize> output_scale_choices(std::uint32_t canvas_width, std::uint32_t canvas_height) {
    std::vector<OutputSize> sizes;
    if (canvas_width == 0 || canvas_height == 0) return sizes;
    for (const float factor : scale_factors) {
        const auto width = scaled_side(canvas_width, factor);
        const auto height = scaled_side(canvas_height, factor);
        if (width <= 1 || height <= 1) continue;
        // Clearing the lowest bit rounds down to even: 1920×1080 at 1.75 gives 1097×617, then
        // 1096×616. Small canvases repeat sizes; 4×4 yields just 4×4 and 2×2.
        const OutputSize size{width & ~1u, height & ~1u};
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    return sizes;
}

std::string fps_choices(std::uint32_t numerator, std::uint32_t denominator) {
    // The pair must match exactly: 120/2 finds no label and is shown as "60.000".
    for (const auto& rate : standard_frame_rates)
        if (rate.numerator == numerator && rate.denominator == denominator) return std::string(rate.label);
    if (denominator == 0) return "—";
    return fmt::format("{:.3f}", static_cast<double>(numerator) / static_cast<double>(denominator));
}

}  // namespace settings
