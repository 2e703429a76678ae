#pragma once
// Pictures in memory as 8-bit RGBA, and the few things done to them here: decoding a file (its
// header checked first), resizing with a triangle filter, covering and fitting a box, and a blur.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace still_pictures {

struct Rgba {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4

    bool empty() const { return width == 0 || height == 0; }
};

// A picture whose header says more than this a side is refused before it is decoded.
inline constexpr std::uint32_t max_side = 16384;

// The file decoded to RGBA; the error text says why not ("{path}: {why}").
struct Decoded {
    std::optional<Rgba> picture;
    std::string error;
};
Decoded decode(const std::filesystem::path& file);
std::optional<Rgba> decode_file(const std::filesystem::path& file);

Rgba filled(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Every alpha made opaque, the stored colour kept.
void make_opaque(Rgba& picture);
// Exactly width × height (each at least 1), each side filtered with a triangle.
Rgba resize(const Rgba& picture, std::uint32_t width, std::uint32_t height);
// Scaled down (never up) to fit inside the box, keeping its shape.
Rgba fit_within(const Rgba& picture, std::uint32_t max_width, std::uint32_t max_height);
// The picture scaled to cover the box and its middle cut out: exactly width × height.
Rgba cover_resize(const Rgba& picture, std::uint32_t width, std::uint32_t height);
// A Gaussian blur of this standard deviation, approximated by three box passes.
void blur(Rgba& picture, float sigma);
// Copies `from` onto `onto` with its top-left corner at (x, y), clipped to `onto`.
void draw_over(Rgba& onto, const Rgba& from, std::int64_t x, std::int64_t y);
// A rectangle cut out (clamped to the picture).
Rgba cut(const Rgba& picture, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);

}  // namespace still_pictures
