#pragma once
// One image file decoded off the frame: its format guessed from its contents, scaled down to fit
// a box keeping its shape (never up), as unpremultiplied 8-bit RGBA. A picture whose header
// claims more than `max_picture_side` pixels a side, or more than `max_picture_pixels` in all, is
// refused before any pixel is allocated.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace app {

inline constexpr std::uint32_t max_picture_side = 16384;
inline constexpr std::uint64_t max_picture_pixels = 100'000'000;

struct DecodedPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
};

// The picture, or why it could not be read.
korvane::Result<DecodedPicture> decode_image_scaled(const std::filesystem::path& path, std::uint32_t max_width,
                                                    std::uint32_t max_height);
// The same without the reason (the media Preview window's form).
std::optional<DecodedPicture> load_image_scaled(const std::filesystem::path& path, std::uint32_t max_width,
                                                std::uint32_t max_height);

// The picture scaled down (area average) to fit inside the box; a picture that fits is kept.
DecodedPicture fit_picture(DecodedPicture picture, std::uint32_t max_width, std::uint32_t max_height);

}  // namespace app
