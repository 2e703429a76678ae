/*
 * Encodes the whole PNG in memory, then either hands out the bytes or replaces the file with them,
 * so a failed encoding leaves an existing file untouched.
 */
#include "png_file.h"

#include "platform/files.h"

#include <stb_image_write.h>

#include <string>

namespace png_file {
namespace {

// Called by stb_image_write with encoded bytes; `context` is the string they are appended to.
void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::optional<std::string> png_of(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return std::nullopt;
    // The encoder gets a bare pointer and reads height rows of width × 4 bytes, so a shorter
    // buffer would be read past its end.
    if (rgba.size() != std::size_t(width) * height * 4) return std::nullopt;
    std::string png;
    if (!stbi_write_png_to_func(append_bytes, &png, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                                static_cast<int>(width * 4)))
        return std::nullopt;
    return png;
}

}  // namespace

bool write_rgba(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height,
                std::span<const std::uint8_t> rgba) {
    auto png = png_of(width, height, rgba);
    return png && files::replace(file, *png).has_value();
}

std::optional<std::vector<std::uint8_t>> encode_rgba(std::uint32_t width, std::uint32_t height,
                                                     std::span<const std::uint8_t> rgba) {
    auto png = png_of(width, height, rgba);
    if (!png) return std::nullopt;
    return std::vector<std::uint8_t>(png->begin(), png->end());
}

}  // namespace png_file
