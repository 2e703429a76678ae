#include "graphics/qr.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace qr {

namespace {

constexpr std::uint32_t quiet_modules = 4;
// Keeps the picture's side within what a texture and a PNG can hold.
constexpr std::uint64_t largest_side = 16384;

}  // namespace

std::optional<banner::RgbaPicture> qr_image(std::string_view text, std::uint32_t pixels_per_module) {
    if (text.empty() || pixels_per_module == 0) return std::nullopt;
    // The encoder reads a C string: a text with a NUL in it would be encoded cut short.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string owned(text);
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(owned.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    const auto modules = static_cast<std::uint64_t>(code->width);
    const std::uint64_t side = (modules + 2 * quiet_modules) * pixels_per_module;
    if (side > largest_side) return std::nullopt;
    banner::RgbaPicture picture;
    picture.width = picture.height = static_cast<std::uint32_t>(side);
    picture.rgba.assign(side * side * 4, 255);
    for (std::uint64_t r = 0; r < modules; ++r)
        for (std::uint64_t c = 0; c < modules; ++c) {
            if (!(code->data[r * modules + c] & 1)) continue;
            const std::uint64_t top = (r + quiet_modules) * pixels_per_module;
            const std::uint64_t left = (c + quiet_modules) * pixels_per_module;
            for (std::uint64_t y = top; y < top + pixels_per_module; ++y) {
                auto* pixel = &picture.rgba[(y * side + left) * 4];
                for (std::uint64_t x = 0; x < pixels_per_module; ++x, pixel += 4) pixel[0] = pixel[1] = pixel[2] = 0;
            }
        }
    return picture;
}

}  // namespace qr
