#include "media/picture_aspect.h"

#include <cmath>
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

}  // namespace media
