#pragma once
// NV12 pictures as the frame rings carry them, turned into RGB by BT.709 limited range (what
// OBS's default colour settings give).
#include <array>
#include <cstdint>
#include <vector>

namespace video_feeds {

std::array<std::uint8_t, 3> bt709_limited_to_rgb(std::uint8_t y, std::uint8_t cb, std::uint8_t cr);

struct Yuv {
    std::uint8_t y = 0, cb = 0, cr = 0;
};
// The samples of pixel (x, y) of a packed NV12 picture (rows of `width` bytes).
Yuv nv12_pixel(const std::vector<std::uint8_t>& nv12, std::uint32_t width, std::uint32_t height, std::uint32_t x,
               std::uint32_t y);
// The whole picture as 8-bit RGBA (alpha 255).
std::vector<std::uint8_t> nv12_to_rgba(const std::vector<std::uint8_t>& nv12, std::uint32_t width, std::uint32_t height);

}  // namespace video_feeds
