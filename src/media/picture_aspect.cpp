#include "media/picture_aspect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace media {

std::optional<std::string_view> picture_aspect_name(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    static const std::pair<std::string_view, float> named[] = {
        {"2.39:1", 2.39f},      {"21:9", 21.0f / 9.0f}, {"2:1", 2.0f},        {"16:9", 16.0f / 9.0f},
        {"16:10", 1.6f},        {"3:2", 1.5f},          {"4:3", 4.0f / 3.0f}, {"1:1", 1.0f},
        {"3:4", 0.75f},         {"2:3", 2.0f / 3.0f},   {"9:16", 9.0f / 16.0f}};
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    for (const auto& [name, value] : named)
        if (std::fabs(ratio - value) <= value * 0.015f) return name;
    return "non-standard";
}

namespace {

std::uint32_t aspect_side_pixels(float side) {
    const double rounded = std::round(static_cast<double>(side));
    return static_cast<std::uint32_t>(std::min(rounded, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

}  // namespace

std::optional<std::string> picture_aspect_text(float width, float height) {
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    const auto w = aspect_side_pixels(width), h = aspect_side_pixels(height);
    const auto name = picture_aspect_name(w, h);
    if (!name || *name == "non-standard") return fmt::format("{}×{}", w, h);
    return fmt::format("{}×{} · {}", w, h, *name);
}

}  // namespace media
