/*
 * Turns encoded picture bytes into pixels with stb_image. Both decoders go through one checked
 * decode whose result frees stb's buffer by itself, then fill a vector of their own: RGBA copied
 * as it is, or grey that is averaged down afterwards. The encoded bytes are dropped as soon as the
 * pixels exist, so fewer copies of a picture are held at once.
 */
#include "obs/still_decoding.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace obs {
namespace {

// stb's buffers must go back through stbi_image_free, on early returns too.
struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};
using Pixels = std::unique_ptr<unsigned char, StbFree>;

// Decodes to `channels` per pixel after checking the announced size against the caps.
std::optional<std::pair<Pixels, std::pair<std::uint32_t, std::uint32_t>>> decode_still(const std::vector<std::uint8_t>& bytes,
                                                                                  int channels) {
    // stb takes the length as an int, so a longer vector would be cut by the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    const auto* data = bytes.data();
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &n)) return std::nullopt;
    if (w <= 0 || h <= 0) return std::nullopt;
    if (static_cast<std::uint32_t>(w) > max_still_side || static_cast<std::uint32_t>(h) > max_still_side) return std::nullopt;
    // The side caps alone aren't enough: 8192 × 8192 passes them but has 67,108,864 pixels, above
    // the cap of 37,748,736. The product is taken in 64 bits so it can't wrap.
    if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > max_still_pixels) return std::nullopt;
    // `n` receives the file's own channel count; the buffer holds `channels` per pixel whatever
    // that is.
    Pixels pixels(stbi_load_from_memory(data, length, &w, &h, &n, channels));
    if (!pixels) return std::nullopt;
    return std::pair{std::move(pixels), std::pair{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}};
}

}  // namespace

std::optional<StillPicture> decode_still_rgba(std::vector<std::uint8_t> bytes) {
    auto decoded = decode_still(bytes, 4);
    bytes = {};
    if (!decoded) return std::nullopt;
    auto [w, h] = decoded->second;
    StillPicture picture{w, h, {}};
    const auto* p = decoded->first.get();
    picture.rgba.assign(p, p + static_cast<std::size_t>(w) * h * 4);
    return picture;
}

std::optional<ui_event::SourceStill> source_still_of(std::string source, bool full_size, std::vector<std::uint8_t> bytes) {
    auto picture = decode_still_rgba(std::move(bytes));
    if (!picture) return std::nullopt;
    bool blank = true;
    // Stops at the first pixel with some alpha. A JPEG carries none, so stb fills in 255 and such
    // a still is never blank.
    for (std::size_t alpha = 3; alpha < picture->rgba.size() && blank; alpha += 4) blank = picture->rgba[alpha] == 0;
    return ui_event::SourceStill{std::move(source), full_size, std::move(*picture), blank};
}

GreyPicture quarter_of(const GreyPicture& grey) {
    GreyPicture out;
    out.width = std::max<std::uint32_t>(1, grey.width / 4);
    out.height = std::max<std::uint32_t>(1, grey.height / 4);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // An empty source has no pixels to average, so the target stays all zeros.
    if (grey.width == 0 || grey.height == 0) return out;
    for (std::uint32_t ty = 0; ty < out.height; ++ty) {
        // The source rows and columns this target pixel covers: [start, end), never empty.
        const std::uint64_t y0 = std::uint64_t(ty) * grey.height / out.height;
        // Remainders are spread, not dropped: 10 source rows give 2 target rows, covering 0 to 4
        // and 5 to 9.
        const std::uint64_t y1 = std::max(y0 + 1, std::uint64_t(ty + 1) * grey.height / out.height);
        for (std::uint32_t tx = 0; tx < out.width; ++tx) {
            const std::uint64_t x0 = std::uint64_t(tx) * grey.width / out.width;
            const std::uint64_t x1 = std::max(x0 + 1, std::uint64_t(tx + 1) * grey.width / out.width);
            std::uint64_t sum = 0;
            for (auto y = y0; y < y1; ++y)
                for (auto x = x0; x < x1; ++x) sum += grey.pixels[y * grey.width + x];
            const auto count = (y1 - y0) * (x1 - x0);
            // Adding half the count rounds to the nearest: a sum of 10 over 4 pixels gives 12 / 4
            // = 3, not 2.
            out.pixels[std::size_t(ty) * out.width + tx] = static_cast<std::uint8_t>((sum + count / 2) / count);
        }
    }
    return out;
}

std::optional<GreyPicture> decode_still_gray_quarter(std::vector<std::uint8_t> bytes) {
    auto decoded = decode_still(bytes, 3);
    bytes = {};
    if (!decoded) return std::nullopt;
    auto [w, h] = decoded->second;
    GreyPicture grey{w, h, {}};
    grey.pixels.resize(static_cast<std::size_t>(w) * h);
    const auto* p = decoded->first.get();
    for (std::size_t i = 0; i < grey.pixels.size(); ++i) {
        // Pure red gives 0.299 × 255 = 76.2, stored as 76.
        double luma = 0.299 * p[i * 3] + 0.587 * p[i * 3 + 1] + 0.114 * p[i * 3 + 2];
        grey.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(luma), 0L, 255L));
    }
    // The RGB buffer goes before the reduction, which needs only the grey copy.
    decoded.reset();
    return quarter_of(grey);
}

}  // namespace obs
