/*
 * Asks stb_image for the size a file announces; none when it can't be read as a picture or a side
 * isn't positive.
 */
#include "graphics/picture_size.h"

#include <stb_image.h>

namespace picture_check {

std::optional<std::pair<std::uint32_t, std::uint32_t>> picture_size(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(file.c_str(), &width, &height, &channels) || width <= 0 || height <= 0) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

}  // namespace picture_check
