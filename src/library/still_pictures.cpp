/*
 * Decodes picture files into tightly packed RGBA rows and provides the pixel operations on them.
 * decode checks the header before it loads any pixels and reports failure as text in its result.
 * resize does the real scaling, with weights from resize_taps applied across and then down;
 * fit_within and cover_resize only choose the target size, and cover_resize also trims with cut.
 * blur works on rows alone and transposes the picture to reach the columns.
 */
#include "library/still_pictures.h"

#include <stb_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace still_pictures {

namespace {

// std::unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// stb_image allocated this buffer, so its own function has to release it.
struct PixelsFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

// One side's weights of a triangle filter: for each output index, the first input index and
// its weights.
struct Taps {
    std::vector<std::uint32_t> first;
    std::vector<std::vector<float>> weights;
};

// Halving 4 pixels to 2 shows the steps: scale and support are 2, and output 0 has its centre at
// 0.5. Inputs 0, 1 and 2 weigh 0.75, 0.75 and 0.25, which become about 0.43, 0.43 and 0.14 after
// dividing by their total.
Taps resize_taps(std::uint32_t from, std::uint32_t to) {
    Taps taps;
    taps.first.resize(to);
    taps.weights.resize(to);
    const double scale = double(from) / to;
    // When shrinking, the triangle widens with the scale so that every input pixel counts. When
    // enlarging it stays one pixel wide on each side, which blends neighbouring pixels linearly.
    const double support = std::max(1.0, scale);
    for (std::uint32_t i = 0; i < to; ++i) {
        // The half-pixel shifts line up pixel centres; without them the result would slide towards
        // one corner.
        const double centre = (i + 0.5) * scale - 0.5;
        const auto lo = static_cast<std::int64_t>(std::floor(centre - support)) + 1;
        const auto hi = static_cast<std::int64_t>(std::ceil(centre + support)) - 1;
        // Taps beyond the edge are dropped, and the division by the total below makes up for their
        // missing weight.
        const auto start = std::clamp<std::int64_t>(lo, 0, from - 1);
        const auto end = std::clamp<std::int64_t>(hi, 0, from - 1);
        std::vector<float> weights;
        double total = 0;
        for (auto j = start; j <= end; ++j) {
            const double w = std::max(0.0, 1.0 - std::abs(double(j) - centre) / support);
            weights.push_back(static_cast<float>(w));
            total += w;
        }
        // With no weight to divide by, the nearest input pixel is taken alone.
        if (total <= 0) {
            weights.assign(1, 1.0f);
            taps.first[i] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::llround(centre), 0, from - 1));
        } else {
            // Weights that add up to 1 keep the brightness unchanged.
            for (auto& w : weights) w = static_cast<float>(w / total);
            taps.first[i] = static_cast<std::uint32_t>(start);
        }
        taps.weights[i] = std::move(weights);
    }
    return taps;
}

std::uint8_t to_byte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// One horizontal box pass of radius r over every row, in place.
void box_rows(Rgba& p, int r) {
    if (r <= 0 || p.width == 0) return;
    // The row is copied because the loop writes into the same line; reading from it would mix in
    // pixels that are already blurred.
    std::vector<std::uint8_t> row(std::size_t(p.width) * 4);
    const int w = static_cast<int>(p.width);
    const float inv = 1.0f / float(2 * r + 1);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        std::uint8_t* line = p.pixels.data() + std::size_t(y) * p.width * 4;
        std::copy(line, line + row.size(), row.begin());
        for (int c = 0; c < 4; ++c) {
            // Positions outside the row repeat its edge pixel, so the borders don't darken.
            auto at = [&](int x) { return float(row[std::size_t(std::clamp(x, 0, w - 1)) * 4 + c]); };
            float sum = 0;
            for (int x = -r; x <= r; ++x) sum += at(x);
            for (int x = 0; x < w; ++x) {
                line[std::size_t(x) * 4 + c] = to_byte(sum * inv);
                // The window slides by adding the pixel that enters and taking off the one that
                // leaves, so the cost per pixel doesn't grow with r. For 10, 20, 30 and r = 1 the
                // sum starts at 10 + 10 + 20 = 40 and then becomes 40 + 30 - 10 = 60.
                sum += at(x + r + 1) - at(x - r);
            }
        }
    }
}

// Swaps rows and columns, so doing it twice restores the layout.
Rgba transposed(const Rgba& p) {
    Rgba t{p.height, p.width, std::vector<std::uint8_t>(p.pixels.size())};
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x)
            std::copy_n(&p.pixels[(std::size_t(y) * p.width + x) * 4], 4, &t.pixels[(std::size_t(x) * p.height + y) * 4]);
    return t;
}

}  // namespace

Decoded decode(const std::filesystem::path& file) {
    Decoded out;
    const std::string name = file.string();
    std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(name.c_str(), "rb"));
    if (!handle) {
        out.error = fmt::format("{}: couldn't open the file", name);
        return out;
    }
    int w = 0, h = 0, channels = 0;
    // stb_image puts the file position back after reading the header, so the load below starts
    // from the beginning on the same handle.
    if (!stbi_info_from_file(handle.get(), &w, &h, &channels) || w <= 0 || h <= 0) {
        out.error = fmt::format("{}: {}", name, stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
        return out;
    }
    // The limit also bounds memory: 16384 × 16384 pixels of four bytes make 1 GiB.
    if (std::uint32_t(w) > max_side || std::uint32_t(h) > max_side) {
        out.error = fmt::format("{}: the picture is {}×{}, more than {} pixels a side", name, w, h, max_side);
        return out;
    }
    // The final 4 asks for RGBA whatever the file holds, and the copy below relies on that;
    // channels still reports the file's own count.
    std::unique_ptr<unsigned char, PixelsFree> pixels(stbi_load_from_file(handle.get(), &w, &h, &channels, 4));
    if (!pixels) {
        out.error = fmt::format("{}: {}", name, stbi_failure_reason() ? stbi_failure_reason() : "couldn't decode it");
        return out;
    }
    Rgba picture{std::uint32_t(w), std::uint32_t(h), {}};
    picture.pixels.assign(pixels.get(), pixels.get() + std::size_t(w) * h * 4);
    out.picture = std::move(picture);
    return out;
}

std::optional<Rgba> decode_file(const std::filesystem::path& file) { return decode(file).picture; }

Rgba filled(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Widened to size_t before multiplying, so the byte count isn't computed in 32 bits.
    Rgba p{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        p.pixels[i] = r, p.pixels[i + 1] = g, p.pixels[i + 2] = b, p.pixels[i + 3] = 255;
    }
    return p;
}

void make_opaque(Rgba& picture) {
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
}

Rgba resize(const Rgba& picture, std::uint32_t width, std::uint32_t height) {
    width = std::max<std::uint32_t>(width, 1), height = std::max<std::uint32_t>(height, 1);
    if (picture.empty()) return filled(width, height, 0, 0, 0);
    if (width == picture.width && height == picture.height) return picture;
    // Filtering each side separately costs a sum of the two tap counts per pixel, not their
    // product. The float buffer between them, new width by old height, leaves rounding to bytes to
    // the very end.
    const auto across = resize_taps(picture.width, width);
    const auto down = resize_taps(picture.height, height);
    // Across first, into floats, then down.
    std::vector<float> middle(std::size_t(width) * picture.height * 4);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* line = picture.pixels.data() + std::size_t(y) * picture.width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            float sum[4] = {};
            const auto& weights = across.weights[x];
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const std::uint8_t* px = line + std::size_t(across.first[x] + k) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += weights[k] * px[c];
            }
            std::copy_n(sum, 4, &middle[(std::size_t(y) * width + x) * 4]);
        }
    }
    Rgba out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto& weights = down.weights[y];
        for (std::uint32_t x = 0; x < width; ++x) {
            float sum[4] = {};
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const float* px = &middle[(std::size_t(down.first[y] + k) * width + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += weights[k] * px[c];
            }
            for (int c = 0; c < 4; ++c) out.pixels[(std::size_t(y) * width + x) * 4 + c] = to_byte(sum[c]);
        }
    }
    return out;
}

Rgba fit_within(const Rgba& picture, std::uint32_t max_width, std::uint32_t max_height) {
    if (picture.empty() || (picture.width <= max_width && picture.height <= max_height)) return picture;
    // The smaller ratio satisfies both limits: 4000×3000 within 1000×1000 gives 0.25, so 1000×750.
    const double s = std::min(double(max_width) / picture.width, double(max_height) / picture.height);
    return resize(picture, std::max<std::uint32_t>(1, std::uint32_t(std::lround(picture.width * s))),
                  std::max<std::uint32_t>(1, std::uint32_t(std::lround(picture.height * s))));
}

Rgba cover_resize(const Rgba& picture, std::uint32_t width, std::uint32_t height) {
    if (picture.empty()) return filled(width, height, 0, 0, 0);
    float r = float(width) / float(picture.width);
    const float other = float(height) / float(picture.height);
    // The larger ratio leaves no gap: 1000×1000 over 1920×1080 scales by 1.92 to 1920×1920, and
    // 420 rows are cut from the top and from the bottom.
    r = std::isnan(r) ? other : std::max(r, other);
    const auto sw = std::max<std::uint32_t>(1, std::uint32_t(std::lround(picture.width * r)));
    const auto sh = std::max<std::uint32_t>(1, std::uint32_t(std::lround(picture.height * r)));
    const Rgba scaled = resize(picture, sw, sh);
    const std::uint32_t x = sw > width ? (sw - width) / 2 : 0;
    const std::uint32_t y = sh > height ? (sh - height) / 2 : 0;
    return cut(scaled, x, y, std::min(width, sw - x), std::min(height, sh - y));
}

void blur(Rgba& picture, float sigma) {
    if (picture.empty() || sigma <= 0) return;
    // Three box passes of this width have the Gaussian's variance.
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) box_rows(picture, r);
    // Blurring rows and then columns gives the full two-dimensional blur, and the second transpose
    // turns the picture upright again.
    Rgba t = transposed(picture);
    for (int pass = 0; pass < 3; ++pass) box_rows(t, r);
    picture = transposed(t);
}

// Pixels are replaced, alpha included, and not blended. The position is signed, so the picture may
// start above or left of the target.
void draw_over(Rgba& onto, const Rgba& from, std::int64_t x, std::int64_t y) {
    for (std::uint32_t row = 0; row < from.height; ++row) {
        const std::int64_t ty = y + row;
        if (ty < 0 || ty >= onto.height) continue;
        // The visible columns in target coordinates: a picture 100 wide at x = -10 on a target 50
        // wide covers 0 to 50 and is read from its column 10.
        const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(x + from.width, onto.width);
        if (x1 <= x0) continue;
        std::copy_n(&from.pixels[(std::size_t(row) * from.width + std::size_t(x0 - x)) * 4], std::size_t(x1 - x0) * 4,
                    &onto.pixels[(std::size_t(ty) * onto.width + std::size_t(x0)) * 4]);
    }
}

Rgba cut(const Rgba& picture, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    // The corner is clamped first so that the subtractions on the next line can't wrap below zero.
    x = std::min(x, picture.width), y = std::min(y, picture.height);
    width = std::min(width, picture.width - x), height = std::min(height, picture.height - y);
    Rgba out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t row = 0; row < height; ++row)
        std::copy_n(&picture.pixels[(std::size_t(y + row) * picture.width + x) * 4], std::size_t(width) * 4,
                    &out.pixels[std::size_t(row) * width * 4]);
    return out;
}

}  // namespace still_pictures
