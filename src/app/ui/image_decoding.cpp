/*
 * Reads an image file with stb_image in steps that refuse as early as they can: open, header, size
 * limits, full decode. The decoded RGBA then goes through fit_picture, which shrinks it to the
 * caller's box. load_image_scaled runs the same path and drops the reason for a failure.
 */
#include "app/ui/image_decoding.h"

#include <stb_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace app {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

DecodedPicture fit_picture(DecodedPicture picture, std::uint32_t max_width, std::uint32_t max_height) {
    const std::uint32_t w = picture.width, h = picture.height;
    if (w == 0 || h == 0 || (w <= max_width && h <= max_height)) return picture;
    // 4000×3000 into 512×512 takes the smaller ratio, 0.128, and gives 512×384. The minimum of 1
    // keeps a thin picture alive: 10000×10 into 100×100 would otherwise round to no height.
    const double scale = std::min(double(max_width) / w, double(max_height) / h);
    const auto out_w = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(w * scale)));
    const auto out_h = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(h * scale)));
    DecodedPicture out{out_w, out_h, std::vector<std::uint8_t>(std::size_t(out_w) * out_h * 4)};
    // Each output pixel averages the source pixels its area covers.
    for (std::uint32_t y = 0; y < out_h; ++y) {
        // Each block ends where the next begins, so no source row is skipped or counted twice: 5
        // rows into 2 gives rows 0–1 and 2–4. The products are 64-bit so that large sides can't
        // overflow.
        const std::uint32_t y0 = std::uint64_t(y) * h / out_h;
        const std::uint32_t y1 = std::max(y0 + 1, std::uint32_t(std::uint64_t(y + 1) * h / out_h));
        for (std::uint32_t x = 0; x < out_w; ++x) {
            const std::uint32_t x0 = std::uint64_t(x) * w / out_w;
            const std::uint32_t x1 = std::max(x0 + 1, std::uint32_t(std::uint64_t(x + 1) * w / out_w));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (std::uint32_t sy = y0; sy < y1; ++sy)
                for (std::uint32_t sx = x0; sx < x1; ++sx) {
                    const auto* p = &picture.rgba[(std::size_t(sy) * w + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const std::uint64_t count = std::uint64_t(y1 - y0) * (x1 - x0);
            auto* o = &out.rgba[(std::size_t(y) * out_w + x) * 4];
            // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives 4, not 3.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

korvane::Result<DecodedPicture> decode_image_scaled(const std::filesystem::path& path, std::uint32_t max_width,
                                                    std::uint32_t max_height) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return korvane::fail("can't be opened");
    int w = 0, h = 0, channels = 0;
    // stbi_info_from_file puts the file position back, so the full decode below starts at the
    // beginning again.
    if (!stbi_info_from_file(file.get(), &w, &h, &channels) || w <= 0 || h <= 0)
        return korvane::fail("isn't a picture Korvane can read");
    // The header's size decides before anything is allocated.
    if (std::uint32_t(w) > max_picture_side || std::uint32_t(h) > max_picture_side)
        return korvane::fail(fmt::format("is {}×{}, larger than {} pixels a side", w, h, max_picture_side));
    // The side limit alone would let 16384×16384 through, some 268 million pixels; 10000×10000 is
    // just allowed.
    if (std::uint64_t(w) * std::uint64_t(h) > max_picture_pixels)
        return korvane::fail(fmt::format("is {}×{}, more than {} million pixels", w, h, max_picture_pixels / 1000000));
    // Asking for 4 channels gives RGBA whatever the file holds, which the copy below counts on;
    // channels still receives the file's own number.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_file(file.get(), &w, &h, &channels, 4),
                                                     &stbi_image_free);
    if (!pixels) return korvane::fail(fmt::format("couldn't be decoded ({})", stbi_failure_reason()));
    DecodedPicture picture{std::uint32_t(w), std::uint32_t(h), {}};
    picture.rgba.assign(pixels.get(), pixels.get() + std::size_t(w) * std::size_t(h) * 4);
    // Frees stb's buffer before scaling, so the full-size pixels aren't held twice while the
    // smaller picture is made.
    pixels.reset();
    return fit_picture(std::move(picture), max_width, max_height);
}

std::optional<DecodedPicture> load_image_scaled(const std::filesystem::path& path, std::uint32_t max_width,
                                                std::uint32_t max_height) {
    auto picture = decode_image_scaled(path, max_width, max_height);
    if (!picture) return std::nullopt;
    return std::move(*picture);
}

}  // namespace app
