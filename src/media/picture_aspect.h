#pragma once
// The name of a picture's shape: "16:9", "9:16", "4:3" … or "non-standard".
#include <cstdint>
#include <optional>
#include <string_view>

namespace media {

// None when a side is 0; else the first named ratio within 1.5 % of width ÷ height.
std::optional<std::string_view> picture_aspect_name(std::uint32_t width, std::uint32_t height);

}  // namespace media
