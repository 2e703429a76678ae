#pragma once
// The rounded-corner mask of a lower third's band: a white picture whose alpha is the coverage of
// a rectangle with rounded corners, kept in "generated_masks" of Korvane's data folder.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace mask {

// "lower_third_{w}x{h}_r{radius × 1000}.png", the corner radius min(radius × w, w / 2, h / 2)
// pixels. An existing file of that name is reused; none when it can't be written.
std::optional<std::filesystem::path> lower_third_png(std::uint32_t width, std::uint32_t height, float radius);
// The same into a given folder.
std::optional<std::filesystem::path> lower_third_png_in(const std::filesystem::path& folder, std::uint32_t width,
                                                        std::uint32_t height, float radius);

}  // namespace mask
