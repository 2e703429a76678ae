/*
 * Draws a mask once and afterwards finds it by its file name, which carries everything the picture
 * depends on: width, height and radius. A new mask is white throughout, with only its alpha
 * computed pixel by pixel.
 */
#include "graphics/lower_third_png.h"

#include "graphics/png_file.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mask {
namespace {

// How much of the pixel (px, py) lies inside the rounded rectangle, from 4 × 4 samples.
std::uint8_t coverage(std::uint32_t px, std::uint32_t py, double w, double h, double r) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            double x = px + (sx + 0.5) / 4.0, y = py + (sy + 0.5) / 4.0;
            // The nearest point of the rectangle inset by r. Away from the corners at least one
            // distance is at most r and the other zero, so only corners are cut. For r = 2, pixel
            // (0, 0) of a large mask has 6 samples inside, giving alpha 96.
            double cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
            double dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= r * r) ++inside;
        }
    }
    return static_cast<std::uint8_t>(std::lround(inside * 255.0 / 16.0));
}

}  // namespace

std::optional<std::filesystem::path> lower_third_png_in(const std::filesystem::path& folder, std::uint32_t width,
                                                        std::uint32_t height, float radius) {
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return std::nullopt;
    // Radii that round to the same thousandth share a file: 0.02 gives "r20".
    long r1000 = std::lround(static_cast<double>(radius) * 1000.0);
    auto file = folder / ("lower_third_" + std::to_string(width) + "x" + std::to_string(height) + "_r" +
                          std::to_string(r1000) + ".png");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    if (!files::make_private_dirs(folder)) return std::nullopt;
    double w = width, h = height;
    // The radius is a fraction of the width: 0.02 of 1920 is 38.4 pixels, unless half a side is
    // less. A negative one gives square corners.
    double r = std::max(0.0, std::min({static_cast<double>(radius) * w, w / 2, h / 2}));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = coverage(x, y, w, h, r);
    if (!png_file::write_rgba(file, width, height, rgba)) return std::nullopt;
    return file;
}

std::optional<std::filesystem::path> lower_third_png(std::uint32_t width, std::uint32_t height, float radius) {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return lower_third_png_in(*data / "generated_masks", width, height, radius);
}

}  // namespace mask
