/*
 * No function here calls another or keeps state; input outside a function's range is clamped or
 * replaced by a default, not reported as an error.
 */
#include "media_viewer/viewer_numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace media_viewer {

std::string format_time(double seconds) {
    const double rounded = std::isfinite(seconds) ? std::round(std::max(seconds, 0.0)) : 0.0;
    // The cap keeps the cast to 64 bits defined for huge times; 3725.4 becomes 3725 and prints as
    // 1:02:05.
    const auto whole = static_cast<std::uint64_t>(std::min(rounded, 1e15));
    if (whole < 3600) return fmt::format("{}:{:02}", whole / 60, whole % 60);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::pair<std::uint32_t, std::uint32_t> decode_size(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return {2, 2};
    std::uint32_t w = std::min<std::uint32_t>(width, 640) & ~std::uint32_t{1};
    // Half the height is rounded and then doubled, so the result is even: 1920 by 1080 gives w
    // 640, half 180 and height 360.
    const double half = std::round(double(height) * w / width / 2.0);
    const auto h = static_cast<std::uint64_t>(std::clamp(half, 0.0, double(std::numeric_limits<std::uint32_t>::max()))) * 2;
    std::uint32_t height_out = static_cast<std::uint32_t>(std::min<std::uint64_t>(h, 0xfffffffe));
    if (w < 3) w = 2;
    if (height_out < 3) height_out = 2;
    return {w, height_out};
}

float volume_gain(float db) {
    // Written as a negation so that NaN also comes out silent.
    if (!(db > -60.0f)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float loudest_volume_db() { return 20.0f * std::log10(1.5f); }

double seek_target(double target, std::optional<double> duration) {
    // Infinity goes to the start too, not to the end.
    if (!std::isfinite(target)) target = 0;
    target = std::max(target, 0.0);
    if (duration && std::isfinite(*duration) && *duration >= 0) target = std::min(target, *duration);
    return target;
}

std::string start_arg(double seconds) { return fmt::format("{:.3f}", std::max(seconds, 0.0)); }

std::string rate_arg(double rate) { return fmt::format("{}", static_cast<float>(rate)); }

double decode_rate(std::optional<double> file_rate) {
    if (file_rate && std::isfinite(*file_rate) && *file_rate > 0) return std::min(*file_rate, 30.0);
    return 30.0;
}

}  // namespace media_viewer
