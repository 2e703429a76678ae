/*
 * Works out how many lines the most demanding part needs, holds that between a floor and the
 * canvas, then derives the width from the canvas's aspect.
 */
#include "obs/output_resolution.h"

#include <algorithm>
#include <cmath>

namespace obs {

namespace {

constexpr double min_side = 640;
constexpr double max_side = 3840;
constexpr double min_share = 0.05;
constexpr double lowest_height = 180;

// NaN, infinity and negative values count as 0 here, so they come out as the smallest side, 640.
double rounded_limit(float value) {
    double whole = std::isfinite(value) ? std::max(0.0, std::round(static_cast<double>(value))) : 0.0;
    return std::clamp(whole, min_side, max_side);
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> pick_output_resolution(const std::vector<OutputPart>& parts, bool tall,
                                                                float width, float height) {
    double w = rounded_limit(width);
    double h = rounded_limit(height);
    double max_w = tall ? std::min(w, h) : w;
    double max_h = tall ? std::max(w, h) : h;
    double aspect = max_w / max_h;
    double needed = 0;
    for (const auto& part : parts) {
        double width_share = std::max(static_cast<double>(part.width_share), min_share);
        double height_share = std::max(static_cast<double>(part.height_share), min_share);
        // A 640x360 source over half the width and half the height of a 1920x1080 canvas needs 360
        // / 0.5 = 720 lines, so the output is 1280x720.
        needed = std::max({needed, part.source_height / height_share, part.source_width / width_share / aspect});
    }
    if (!std::isfinite(needed)) needed = max_h;
    // Upright, the floor holds for the width: on 1080x1920 it is 180 / 0.5625 = 320 lines.
    double lower = tall ? lowest_height / aspect : lowest_height;
    double out_h = std::clamp(needed, std::min(lower, max_h), max_h);
    out_h = std::ceil(out_h);
    if (static_cast<std::uint64_t>(out_h) % 2 != 0) out_h += 1;
    out_h = std::min(out_h, max_h);
    double out_w = std::round(aspect * out_h / 2.0) * 2.0;
    out_w = std::min(out_w, max_w);
    return {static_cast<std::uint32_t>(out_w), static_cast<std::uint32_t>(out_h)};
}

}  // namespace obs
