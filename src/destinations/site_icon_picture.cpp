/*
 * Decodes a downloaded icon into RGBA pixels and shrinks it to a given side. decode_picture picks
 * a decoder from the leading bytes; an icon file is unpacked to one of its entries, which goes
 * through the stb_image path like a plain PNG or BMP. Sizes are checked from the header before
 * pixels are decoded, and failures give none. fit_lanczos then filters the picture in two passes,
 * across and down, through a float buffer.
 */
#include "destinations/site_icon_picture.h"

#include "destinations/site_icon.h"

#include <stb_image.h>
#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace site_icon {

namespace {

// substr shortens itself to what is there, so input shorter than the magic compares unequal.
bool starts_with(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

// Each byte goes through uint8_t because char may be signed, and 0xff would otherwise spread into
// the high bits. The caller must have checked that the bytes at `at` and `at + 1` exist.
std::uint32_t le16(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
void put_le32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Takes long long so that negative sizes from a header stay negative when compared with the
// unsigned limit. At the limit a picture needs 4096 * 4096 * 4 bytes, 64 MiB.
bool side_allowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= largest_header_side && height <= largest_header_side;
}

// PNG, JPEG, GIF and BMP through stb_image, after its header says the size.
std::optional<Picture> decode_with_stb(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header is read on its own first, so an oversized claim is refused before stb_image
    // allocates its pixels.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || !side_allowed(w, h)) return std::nullopt;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &w, &h, &channels, 4),
                                                     &stbi_image_free);
    // Loading writes w and h again, and the copy below takes its length from them, so they are
    // checked once more.
    if (!pixels || !side_allowed(w, h)) return std::nullopt;
    Picture picture{std::uint32_t(w), std::uint32_t(h), {}};
    picture.rgba.assign(pixels.get(), pixels.get() + std::size_t(w) * std::size_t(h) * 4);
    return picture;
}

std::optional<Picture> decode_webp(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int w = 0, h = 0;
    // The same order as for stb_image: size from the header, check, decode, check again. The
    // buffer belongs to libwebp and must go back through WebPFree.
    if (!WebPGetInfo(data, bytes.size(), &w, &h) || !side_allowed(w, h)) return std::nullopt;
    std::unique_ptr<std::uint8_t, void (*)(void*)> pixels(WebPDecodeRGBA(data, bytes.size(), &w, &h), &WebPFree);
    if (!pixels || !side_allowed(w, h)) return std::nullopt;
    Picture picture{std::uint32_t(w), std::uint32_t(h), {}};
    picture.rgba.assign(pixels.get(), pixels.get() + std::size_t(w) * std::size_t(h) * 4);
    return picture;
}

// An icon file's largest picture: a PNG entry as it is, a bitmap entry (a BMP without its file
// header, twice as high for its mask) made into a BMP file for stb_image.
std::optional<Picture> decode_ico(std::string_view bytes) {
    if (bytes.size() < 6) return std::nullopt;
    const std::uint32_t count = le16(bytes, 4);
    // The file starts with 6 bytes, the count in the last two, followed by 16 bytes per entry.
    // Checking the whole directory here lets the loop read entries without further tests.
    if (count == 0 || bytes.size() < 6 + std::size_t(count) * 16) return std::nullopt;
    std::optional<std::size_t> best;
    std::uint32_t best_area = 0, best_bits = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t(i) * 16;
        // A side is stored in one byte, where 0 stands for 256.
        const std::uint32_t w = std::uint8_t(bytes[at]) ? std::uint8_t(bytes[at]) : 256;
        const std::uint32_t h = std::uint8_t(bytes[at + 1]) ? std::uint8_t(bytes[at + 1]) : 256;
        const std::uint32_t bits = le16(bytes, at + 6);
        // The larger area wins, then the higher bit depth; on a full tie the earlier entry stays.
        if (!best || w * h > best_area || (w * h == best_area && bits > best_bits)) {
            best = at;
            best_area = w * h;
            best_bits = bits;
        }
    }
    const std::size_t size = le32(bytes, *best + 8), offset = le32(bytes, *best + 12);
    // The size is compared with what is left after the offset, so no sum of two values from the
    // file can overflow.
    if (offset >= bytes.size() || size > bytes.size() - offset) return std::nullopt;
    const auto entry = bytes.substr(offset, size);
    if (starts_with(entry, "\x89PNG\r\n\x1a\n")) return decode_with_stb(entry);
    if (entry.size() < 40) return std::nullopt;
    const std::uint32_t header = le32(entry, 0);
    const auto width = static_cast<std::int32_t>(le32(entry, 4));
    const auto doubled = static_cast<std::int32_t>(le32(entry, 8));
    const std::uint32_t bits = le16(entry, 14), compression = le32(entry, 16), used = le32(entry, 32);
    // The stored height covers the picture and its mask: a 32 by 32 icon says 64, and half of it
    // is checked.
    if (header < 40 || header > entry.size() || !side_allowed(width, doubled / 2)) return std::nullopt;
    // Up to 8 bits a pixel, a table of 4-byte colours follows the header; a count of 0 means the
    // full table, 256 colours or 1024 bytes at 8 bits.
    std::size_t palette = bits <= 8 ? std::size_t(used ? used : 1u << bits) * 4 : 0;
    if (compression == 3 && header == 40) palette += 12;  // the bit-field masks follow the header
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put_le32(file, 2, static_cast<std::uint32_t>(14 + entry.size()));
    // Where the pixels start: with a 40-byte header and a full 8-bit table, 14 + 40 + 1024 = 1078.
    put_le32(file, 10, static_cast<std::uint32_t>(14 + header + palette));
    file.append(entry);
    // The height field is at 8 in the entry's header, moved on by the 14 bytes put before it.
    // Halved, it makes stb_image read the colour rows and leave the mask.
    put_le32(file, 14 + 8, static_cast<std::uint32_t>(doubled / 2));
    return decode_with_stb(file);
}

double lanczos3(double x) {
    x = std::abs(x);
    // The formula divides by x squared; its limit at zero is 1.
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    const double pi_x = std::numbers::pi * x;
    return 3.0 * std::sin(pi_x) * std::sin(pi_x / 3.0) / (pi_x * pi_x);
}

// One pass along one axis: `count` lines of `in_len` samples (4 floats each, `stride` apart
// between samples, `line_step` between lines) become lines of `out_len` samples.
void resample(const std::vector<float>& in, std::vector<float>& out, std::uint32_t in_len, std::uint32_t out_len,
              std::uint32_t lines, bool along_x, std::uint32_t other_len) {
    const double scale = double(in_len) / out_len;
    // When shrinking, the filter is widened by the scale so every source sample counts; when
    // enlarging it keeps its own reach of 3.
    const double support = 3.0 * std::max(1.0, scale);
    const double filter_scale = std::max(1.0, scale);
    for (std::uint32_t o = 0; o < out_len; ++o) {
        // Sample centres lie at half positions. From 128 to 64 the scale is 2 and the support 6,
        // so output 0 has its centre at 0.5 and reads samples -5 to 6.
        const double centre = (o + 0.5) * scale - 0.5;
        const auto first = static_cast<long>(std::floor(centre - support)) + 1;
        const auto last = static_cast<long>(std::ceil(centre + support)) - 1;
        std::vector<std::pair<std::uint32_t, double>> weights;
        double total = 0;
        for (long i = first; i <= last; ++i) {
            const double w = lanczos3((i - centre) / filter_scale);
            if (w == 0) continue;
            // Positions outside the line take the nearest edge sample, so the border is repeated
            // and no read leaves the buffer.
            weights.emplace_back(static_cast<std::uint32_t>(std::clamp<long>(i, 0, in_len - 1)), w);
            total += w;
        }
        for (std::uint32_t line = 0; line < lines; ++line) {
            double sum[4] = {0, 0, 0, 0};
            for (const auto& [i, w] : weights) {
                // Across, a line is a row and its samples lie side by side. Down, a line is a
                // column and `other_len` is the row width, the same in both buffers.
                const std::size_t at = along_x ? (std::size_t(line) * in_len + i) * 4 : (std::size_t(i) * other_len + line) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += in[at + c] * w;
            }
            const std::size_t to = along_x ? (std::size_t(line) * out_len + o) * 4 : (std::size_t(o) * other_len + line) * 4;
            // Dividing by the sum of the weights keeps an even area at its own value.
            for (int c = 0; c < 4; ++c) out[to + c] = static_cast<float>(total != 0 ? sum[c] / total : 0);
        }
    }
}

}  // namespace

std::optional<Picture> decode_picture(std::string_view bytes) {
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n") || starts_with(bytes, "\xff\xd8\xff") || starts_with(bytes, "GIF87a") ||
        starts_with(bytes, "GIF89a") || starts_with(bytes, "BM"))
        return decode_with_stb(bytes);
    if (starts_with(bytes, "RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") return decode_webp(bytes);
    // The length is given because the text holds zero bytes, and a plain literal would end at the
    // first one.
    if (starts_with(bytes, std::string_view("\0\0\1\0", 4))) return decode_ico(bytes);
    // TIFF, SVG and everything else: no decoder here.
    return std::nullopt;
}

Picture fit_lanczos(const Picture& picture, std::uint32_t side) {
    const std::uint32_t w = picture.width, h = picture.height;
    // A picture that already fits is returned unchanged; nothing is enlarged.
    if (w == 0 || h == 0 || (w <= side && h <= side)) return picture;
    const double scale = std::min(double(side) / w, double(side) / h);
    // The smaller ratio keeps the proportions: 128 by 64 becomes 64 by 32 for a side of 64. The
    // floor of 1 is for long strips, as 4096 by 16 would round to a height of 0.
    const auto out_w = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(w * scale)));
    const auto out_h = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(h * scale)));
    // Colours are filtered premultiplied, so transparent pixels lend no colour to their edge.
    std::vector<float> source(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
        const float alpha = picture.rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) source[i * 4 + c] = picture.rgba[i * 4 + c] * alpha;
        source[i * 4 + 3] = picture.rgba[i * 4 + 3];
    }
    std::vector<float> across(std::size_t(out_w) * h * 4), done(std::size_t(out_w) * out_h * 4);
    resample(source, across, w, out_w, h, true, 0);
    // The second pass reads what the first wrote: rows are already `out_w` wide, so there are
    // `out_w` columns to shrink from h to `out_h`.
    resample(across, done, h, out_h, out_w, false, out_w);
    Picture out{out_w, out_h, std::vector<std::uint8_t>(std::size_t(out_w) * out_h * 4)};
    // The filter has negative lobes, so results can fall below 0 or rise above 255 and are clamped
    // before the cast.
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (std::size_t i = 0; i < std::size_t(out_w) * out_h; ++i) {
        const double alpha = std::clamp<double>(done[i * 4 + 3], 0, 255);
        out.rgba[i * 4 + 3] = byte(alpha);
        // Undoes the premultiplying: colour 200 at alpha 128 was filtered as about 100.4, and
        // 100.4 * 255 / 128 gives 200 again. Fully transparent pixels become black, which avoids a
        // division by zero.
        for (int c = 0; c < 3; ++c) out.rgba[i * 4 + c] = alpha > 0 ? byte(done[i * 4 + c] * 255.0 / alpha) : 0;
    }
    return out;
}

}  // namespace site_icon
