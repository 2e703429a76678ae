/*
 * Converts an NV12 frame to opaque RGBA pixel by pixel, looking up each pixel's samples and then
 * applying the BT.709 limited-range formula.
 */
#include "video_feeds/nv12_rgb.h"

#include <algorithm>
#include <cmath>

namespace video_feeds {

// With cb and cr at 128, y = 16 gives 0 and y = 235 gives 255. Clamping comes before narrowing: y
// = 255 yields 278, which would otherwise wrap.
std::array<std::uint8_t, 3> bt709_limited_to_rgb(std::uint8_t y, std::uint8_t cb, std::uint8_t cr) {
    double luma = 1.164383 * (y - 16.0), u = cb - 128.0, v = cr - 128.0;
    auto to_byte = [](double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
    return {to_byte(luma + 1.792741 * v), to_byte(luma - 0.213249 * u - 0.532909 * v), to_byte(luma + 2.112402 * u)};
}

Yuv nv12_pixel(const std::vector<std::uint8_t>& nv12, std::uint32_t width, std::uint32_t height, std::uint32_t x,
               std::uint32_t y) {
    // Each 2 by 2 block shares one chroma pair, stored after the luma plane. At 4 by 4, pixel (3,
    // 2) reads 16 + 4 + 2 = 22 and 23.
    std::size_t chroma = std::size_t{width} * height + std::size_t{y / 2} * width + (x / 2) * 2;
    return {nv12[std::size_t{y} * width + x], nv12[chroma], nv12[chroma + 1]};
}

std::vector<std::uint8_t> nv12_to_rgba(const std::vector<std::uint8_t>& nv12, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t x = 0; x < width; ++x) {
            Yuv s = nv12_pixel(nv12, width, height, x, row);
            auto rgb = bt709_limited_to_rgb(s.y, s.cb, s.cr);
            std::size_t at = (std::size_t{row} * width + x) * 4;
            rgba[at] = rgb[0], rgba[at + 1] = rgb[1], rgba[at + 2] = rgb[2], rgba[at + 3] = 255;
        }
    }
    return rgba;
}

}  // namespace video_feeds
