/*
 * Draws bands, plates and flat colours as RGBA pixels and stores them as PNG files that later
 * requests can reuse. A request for a file first builds a name from its inputs, returns the path
 * if that file exists, and only then decodes, draws and writes. Text is decoded to code points,
 * measured, and drawn glyph by glyph, with each covered pixel blended over the plate. Measuring
 * and drawing must share one face, scale and kerning, or fitted and centred text would drift. The
 * font cache is the one piece of shared mutable state, and a lock guards it.
 */
#include "graphics/banner.h"

#include "base/saturating.h"
#include "base/siphash.h"
#include "base/text_lines.h"
#include "base/unicode_text.h"
#include "graphics/menu_fonts.h"
#include "graphics/png_file.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <sys/stat.h>

// The glyph rasteriser, private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace banner {
namespace {

// The face drawn when the wanted one can't be found: an open proportional face Debian installs.
constexpr std::array<const char*, 3> fallback_faces{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};

// A loaded face with the bytes it was read from. `info` keeps a pointer into `data`, so the bytes
// must stay unchanged for as long as the face is used, and a copied Font would still point into
// the original's buffer. Sharing it as a pointer to const keeps both together.
struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // Taken relative to the baseline: `descent` is normally negative, so `ascent - descent` is the
    // full line height that pixel sizes are divided by.
    float ascent = 0, descent = 0;  // font units
};

// Null stands for every failure here: a file that can't be opened, is empty, holds no usable face,
// or has no line height.
std::shared_ptr<const Font> load_font(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto font = std::make_shared<Font>();
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (font->data.empty()) return nullptr;
    // Index 0 picks the first face of a collection; a negative offset means the bytes are no font
    // file.
    const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    // The bytes must already be in their final place, since `info` refers to them from here on.
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) return nullptr;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    // measure, draw_glyphs and draw_text_band divide by this difference, so a face that passes
    // here can't cause a division by zero or a mirrored scale.
    if (ascent - descent <= 0) return nullptr;
    font->ascent = static_cast<float>(ascent);
    font->descent = static_cast<float>(descent);
    return font;
}

// Tries the faces in the order listed and stops at the first that loads; null when none does.
std::shared_ptr<const Font> load_fallback() {
    for (const char* file : fallback_faces)
        if (auto font = load_font(file)) return font;
    return nullptr;
}

// The file of a named face: the menu font's own file, else its metric-compatible stand-in.
std::optional<std::filesystem::path> face_file(std::string_view face, bool bold, bool italic) {
    if (auto file = fonts::font_file(face, bold, italic)) return file;
    return fonts::stand_in_file(face, bold, italic);
}

// One process-wide cache by (face, bold, italic); the lock is never held while a file is read.
std::shared_ptr<const Font> font_for(const Words& words) {
    using Key = std::tuple<std::string, bool, bool>;
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const Font>> cache;
    // Lookup uses the trimmed name as written, while the key uses its lowered form, so " Arial"
    // and "ARIAL" share one entry.
    std::string face(unicode_text::trim(words.face));
    std::string lowered = face;
    // tolower needs a value in the unsigned char range; a plain char may be negative for bytes of
    // non-ASCII names.
    for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Key key{lowered, words.bold, words.italic};
    {
        std::lock_guard guard(lock);
        // A cached null counts as a hit, so a face that gave nothing is not searched for again
        // under the same key.
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    std::shared_ptr<const Font> font;
    if (auto file = face_file(face, words.bold, words.italic)) font = load_font(*file);
    if (!font) font = load_fallback();
    // Two threads that miss together both load the face and the later one replaces the entry. Each
    // still holds its own shared pointer, so the font it is drawing with stays alive.
    std::lock_guard guard(lock);
    cache[key] = font;
    return font;
}

// The code points of UTF-8 text, an invalid byte read as U+FFFD.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence; 0 marks a byte that can't start one,
        // such as a stray continuation byte. For E2 99 AF, 0xE2 >> 4 is 0xE, so the length is 3
        // and the low bits give 0x2. The next bytes add six bits each: 0x2, then 0x99, then
        // 0x266F.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1f) : length == 3 ? (b & 0x0f) : (b & 0x07);
        // Checked before the loop reads ahead, so a sequence cut off by the end of the text never
        // reads past it.
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Steps over one byte only, so decoding resumes at the very next one: E2 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

// The pen's travel in pixels, advances plus kerning, summed in font units and scaled once at the
// end. With ascent 1900, descent -500 and px 48 the scale is 48 / 2400 = 0.02, so 10000 units come
// to 200 pixels. Width therefore grows in proportion to `px`, which draw_text_band relies on to
// fit its text.
float measure(const Font& font, const std::vector<char32_t>& text, float px) {
    const float scale = px / (font.ascent - font.descent);
    float units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, static_cast<int>(text[i]), &advance, &bearing);
        units += static_cast<float>(advance);
        if (i > 0)
            units += static_cast<float>(
                stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(text[i - 1]), static_cast<int>(text[i])));
    }
    return units * scale;
}

// Weights of a triangle filter resampling `in` source samples to `out` target samples.
struct Taps {
    // Index of the first source sample, counted from the start of the resampled region; weights[k]
    // belongs to sample first + k.
    std::size_t first;
    std::vector<float> weights;
};

// Both sizes must be at least 1. Shrinking widens the filter by the ratio so that source samples
// in between still count; enlarging keeps a support of 1, which blends neighbouring samples.
std::vector<Taps> triangle_taps(std::uint32_t in, std::uint32_t out) {
    const double ratio = double(in) / out;
    const double support = std::max(ratio, 1.0);
    std::vector<Taps> taps(out);
    for (std::uint32_t o = 0; o < out; ++o) {
        // Works with sample centres, hence the halves. For 8 samples to 4, the ratio and support
        // are 2 and target 0 is centred at 1.0. Samples 0 to 3 get 0.75, 0.75, 0.25 and 0, which
        // divided by their sum of 1.75 become about 0.43, 0.43, 0.14 and 0.
        const double centre = (o + 0.5) * ratio;
        const auto lo = static_cast<std::int64_t>(std::floor(centre - support));
        const auto hi = static_cast<std::int64_t>(std::ceil(centre + support));
        // Clamping to the region keeps pixels outside the crop from bleeding in; dividing by the
        // sum makes up for the taps lost at an edge.
        const auto first = static_cast<std::size_t>(std::clamp<std::int64_t>(lo, 0, in - 1));
        const auto last = static_cast<std::size_t>(std::clamp<std::int64_t>(hi, 0, in - 1));
        std::vector<float> w;
        double sum = 0;
        for (std::size_t s = first; s <= last; ++s) {
            const double d = std::abs((s + 0.5 - centre) / support);
            const double weight = std::max(0.0, 1.0 - d);
            w.push_back(static_cast<float>(weight));
            sum += weight;
        }
        // The nearest sample always lies within half a sample of the centre, so the sum is above 0.
        for (auto& x : w) x = static_cast<float>(x / sum);
        taps[o] = {first, std::move(w)};
    }
    return taps;
}

// The region resized to exactly w × h with a triangle filter, one axis after the other.
std::vector<std::uint8_t> resize_region(const RgbaPicture& src, const SourceRect& r, std::uint32_t w,
                                        std::uint32_t h) {
    const auto across = triangle_taps(r.width, w);
    const auto down = triangle_taps(r.height, h);
    // Already `w` wide but still as tall as the region. Floats carry the exact sums to the second
    // pass, so rounding to bytes happens once.
    std::vector<float> mid(std::size_t(w) * r.height * 4);
    for (std::uint32_t y = 0; y < r.height; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (std::size_t k = 0; k < across[x].weights.size(); ++k) {
                // The region must lie inside `src`, as no bounds are checked here. The row and
                // column offsets of the region are added at this point only; the second pass works
                // on `mid` alone.
                const auto* p = &src.rgba[((std::size_t(r.y) + y) * src.width + r.x + across[x].first + k) * 4];
                for (int c = 0; c < 4; ++c) mid[(std::size_t(y) * w + x) * 4 + c] += across[x].weights[k] * p[c];
            }
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                for (std::size_t k = 0; k < down[y].weights.size(); ++k)
                    v += down[y].weights[k] * mid[((down[y].first + k) * w + x) * 4 + c];
                out[(std::size_t(y) * w + x) * 4 + c] = saturating::round_clamped<std::uint8_t>(v, 0, 255);
            }
    return out;
}

// Reads a picture as 8-bit RGBA; none when it is unreadable or larger than the pixel limit.
std::optional<RgbaPicture> decode_picture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The size is taken from the header before any pixels are decoded, and multiplied in 64 bits
    // so it can't overflow. The limit of 67,108,864 pixels keeps the RGBA copy within 256 MiB.
    if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0 || std::int64_t(w) * h > 8192ll * 8192)
        return std::nullopt;
    // Asking for 4 channels gives RGBA whatever the file holds, so `channels` is not used
    // afterwards. The deleter frees the pixels on each way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &w, &h, &channels, 4), &stbi_image_free);
    if (!pixels) return std::nullopt;
    RgbaPicture picture{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {}};
    picture.rgba.assign(pixels.get(), pixels.get() + std::size_t(w) * h * 4);
    return picture;
}

// The look as text for hashing. The wording is part of the file names: changing it gives new
// hashes, and existing files are no longer found.
std::string look_text(const show::BannerLook& look) {
    static constexpr std::array<const char*, 3> bg{"Graphic", "Color", "None"};
    // The remainder keeps an out-of-range enum value from indexing past the three names.
    return fmt::format("BannerLook {{ bg: {}, color: [{}, {}, {}], opacity: {}, corners: {} }}",
                       bg[static_cast<std::size_t>(look.bg) % 3], look.color[0], look.color[1], look.color[2],
                       look.opacity, look.corners);
}

// Hash text for the words. The {:?} form quotes and escapes the two free strings, so a text
// holding ", face: " can't be confused with the field that follows it.
std::string words_text(const Words& w) {
    return fmt::format(
        "Words {{ text: {:?}, face: {:?}, bold: {}, italic: {}, color: [{}, {}, {}], center: {}, size: {} }}", w.text,
        w.face, w.bold, w.italic, w.color[0], w.color[1], w.color[2], w.center, w.size);
}

// A picture file's length, then its optional modification time; false when its metadata can't
// be read (nothing is written then).
bool write_length_and_time(siphash::Hasher13& hash, const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return false;
    hash.write_u64(static_cast<std::uint64_t>(facts.st_size));
    // Marks the time as present, so the hash takes the same sequence as an optional value would.
    hash.write_u64(1);
    hash.write_i64(static_cast<std::int64_t>(facts.st_mtim.tv_sec));
    hash.write_u32(static_cast<std::uint32_t>(facts.st_mtim.tv_nsec));
    return true;
}

// The same facts with the length optional too, as banner names take them.
bool write_file_facts(siphash::Hasher13& hash, const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return false;
    // Written only after the file was found; when this returns false, banner_png_in writes zeros
    // in its place.
    hash.write_u64(1);
    return write_length_and_time(hash, path);
}

// Only the name is checked, not the content, because the name already stands for the inputs. The
// error code overload turns a failed lookup into "not made" instead of an exception.
std::optional<std::string> already_made(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return text_lines::lossy_utf8(file.string());
    return std::nullopt;
}

// The band drawn, masked and written under its name.
std::optional<std::string> write_band(const std::filesystem::path& folder, const std::filesystem::path& file,
                                      const show::BannerLook& look, const Words& words, const std::string& picture,
                                      std::uint32_t width, std::uint32_t height,
                                      const std::optional<BandMask>& mask) {
    std::optional<RgbaPicture> backing;
    // Decoding waits until here, so a reused file never costs it. A picture that fails to decode
    // leaves `backing` empty and the band is drawn without a plate.
    if (!picture.empty() && look.bg == show::BannerBg::Graphic) backing = decode_picture(picture);
    if (!files::make_private_dirs(folder)) return std::nullopt;
    auto band = draw_text_band(look, words, backing ? &*backing : nullptr, width, height);
    if (mask && mask->render) {
        const auto cover = mask->render(band.width, band.height);
        // A cover of any other size is ignored and the band stays uncut; indexing with it could
        // run outside the pixels.
        if (cover.size() == std::size_t(band.width) * band.height)
            for (std::size_t i = 0; i < cover.size(); ++i)
                band.rgba[i * 4 + 3] = static_cast<std::uint8_t>(cover[i] * band.rgba[i * 4 + 3] / 255);
    }
    if (!png_file::write_rgba(file, band.width, band.height, band.rgba)) return std::nullopt;
    return text_lines::lossy_utf8(file.string());
}

std::optional<std::filesystem::path> data_folder(const char* name) {
    auto data = paths::data_dir();
    if (!data) return std::nullopt;
    return *data / name;
}

// The code points from `x` on the baseline, blended in `color`; glyph pixels outside the picture
// are dropped and glyphs without an outline only move the pen.
void draw_glyphs(RgbaPicture& picture, const Font& font, const std::vector<char32_t>& text, float px, float x,
                 float baseline, const show::Rgb& color) {
    const auto w = static_cast<std::int64_t>(picture.width), h = static_cast<std::int64_t>(picture.height);
    const float scale = px / (font.ascent - font.descent);
    const float base_floor = std::floor(baseline);
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<int>(text[i]);
        // Kerning is applied before the glyph and the advance after it, which is the same sum
        // measure makes.
        if (i > 0) x += stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(text[i - 1]), cp) * scale;
        const float x_floor = std::floor(x);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The whole part of the position picks the pixel and the fraction is passed to the
        // rasteriser: x = 10.25 draws at 10 with a shift of 0.25. floor keeps the fraction within
        // 0..1 for positions left of the picture too. The box and the bitmap call below must get
        // the same shifts, or the glyph wouldn't fit its buffer.
        stbtt_GetCodepointBitmapBoxSubpixel(&font.info, cp, scale, scale, x - x_floor, baseline - base_floor, &x0, &y0,
                                            &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // Empty boxes, such as a space, and oversized glyphs are not rasterised, but the pen still
        // moves on below.
        if (gw > 0 && gh > 0 && gw <= 8192 && gh <= 8192) {
            glyph.assign(std::size_t(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.data(), gw, gh, gw, scale, scale, x - x_floor,
                                              baseline - base_floor, cp);
            for (int gy = 0; gy < gh; ++gy) {
                // y0 counts down from the baseline and is negative for what stands above it.
                // Signed 64-bit positions let off-picture pixels be compared and dropped before
                // indexing.
                const auto py = static_cast<std::int64_t>(base_floor) + y0 + gy;
                if (py < 0 || py >= h) continue;
                for (int gx = 0; gx < gw; ++gx) {
                    const auto px_at = static_cast<std::int64_t>(x_floor) + x0 + gx;
                    const auto cover = glyph[std::size_t(gy) * gw + gx];
                    if (px_at < 0 || px_at >= w || cover == 0) continue;
                    blend_glyph(&picture.rgba[(std::size_t(py) * w + px_at) * 4], color, cover / 255.0f);
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, cp, &advance, &bearing);
        x += advance * scale;
    }
}

}  // namespace

void draw_line_centered(RgbaPicture& picture, const Words& words, float pixel_size, float center_x, float baseline) {
    const auto text = code_points(unicode_text::trim(words.text));
    auto font = font_for(words);
    // Written as a negation so that a NaN size is refused along with zero and negative ones.
    if (text.empty() || !font || !(pixel_size > 0)) return;
    draw_glyphs(picture, *font, text, pixel_size, center_x - measure(*font, text, pixel_size) / 2, baseline,
                words.color);
}

bool has_face(const Words& words) { return font_for(words) != nullptr; }

// Compares the two shapes as width / height and cuts the side that is too long. A 1920 × 1080
// source for a 600 × 100 target has k = 6 against 1.78, so the height becomes 1920 / 6 = 320,
// starting at (1080 - 320) / 2 = 380.
SourceRect cover_crop(std::uint32_t source_w, std::uint32_t source_h, std::uint32_t target_w, std::uint32_t target_h) {
    const double k = double(std::max<std::uint32_t>(target_w, 1)) / std::max<std::uint32_t>(target_h, 1);
    const double sw = source_w, sh = std::max<std::uint32_t>(source_h, 1);
    if (sw / sh > k) {
        // At least one pixel is kept however extreme the shapes are. The min in the next line
        // stops the unsigned subtraction from wrapping when the source width is 0.
        const auto cw = std::clamp<std::uint32_t>(saturating::round<std::uint32_t>(sh * k), 1, std::max(source_w, 1u));
        return {(source_w - std::min(cw, source_w)) / 2, 0, cw, source_h};
    }
    const auto ch = std::clamp<std::uint32_t>(saturating::round<std::uint32_t>(sw / k), 1, std::max(source_h, 1u));
    return {0, (source_h - std::min(ch, source_h)) / 2, source_w, ch};
}

void blend_glyph(std::uint8_t* pixel, const show::Rgb& color, float coverage) {
    const float c = std::min(std::abs(coverage), 1.0f);
    const float a = pixel[3] / 255.0f;
    // Colours are weighted by alpha and divided by the result, as the pixel is unpremultiplied.
    // White at coverage 0.4 on a fully transparent pixel gives alpha 102 and pure white, with
    // nothing of the hidden colour mixed in. The tiny divisor below covers the case where both
    // alphas are 0.
    const float out_a = c + a * (1 - c);
    for (int i = 0; i < 3; ++i)
        pixel[i] = saturating::round_clamped<std::uint8_t>(
            (color[i] * c + pixel[i] * a * (1 - c)) / std::max(out_a, 0.000001f), 0, 255);
    pixel[3] = saturating::round_clamped<std::uint8_t>(out_a * 255.0f, 0, 255);
}

// Trims and picks the face the same way as the drawing functions, so the result can be used to
// place their text.
float text_width(const Words& words, float pixel_size) {
    auto font = font_for(words);
    if (!font) return 0;
    return measure(*font, code_points(unicode_text::trim(words.text)), pixel_size);
}

RgbaPicture draw_text_band(const show::BannerLook& look, const Words& words, const RgbaPicture* backing,
                           std::uint32_t width, std::uint32_t height) {
    const std::uint32_t w = std::max(width, 1u), h = std::max(height, 1u);
    // NaN passes through clamp unchanged, so it is turned into 0 first; the same goes for corners
    // and size below.
    const float opacity = std::isnan(look.opacity) ? 0.0f : std::clamp(look.opacity, 0.0f, 1.0f);
    const auto alpha = saturating::round<std::uint8_t>(opacity * 255.0f);
    RgbaPicture picture{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0)};

    // 1. The plate.
    if (look.bg == show::BannerBg::Color) {
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = look.color[0];
            picture.rgba[i + 1] = look.color[1];
            picture.rgba[i + 2] = look.color[2];
            picture.rgba[i + 3] = alpha;
        }
    } else if (look.bg == show::BannerBg::Graphic && backing && backing->width > 0 && backing->height > 0 &&
               backing->rgba.size() == std::size_t(backing->width) * backing->height * 4) {
        // The crop has the band's shape, so resizing doesn't distort the picture. The result
        // replaces the buffer with one of the same size, which the later steps index by `w` and
        // `h`.
        picture.rgba = resize_region(*backing, cover_crop(backing->width, backing->height, w, h), w, h);
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
            picture.rgba[i] = static_cast<std::uint8_t>(picture.rgba[i] * alpha / 255);
    }

    // 2. Rounded corners.
    const float corners = std::isnan(look.corners) ? 0.0f : std::clamp(look.corners, 0.0f, 0.5f);
    // The radius is a share of the height: 0.2 of a 100-pixel band is 20. Below half a pixel there
    // is nothing to round.
    const float r = corners * h;
    if (r >= 0.5f) {
        // Half the width limits it too, so that the arcs of a narrow band don't overlap.
        const float R = std::min({r, w / 2.0f, h / 2.0f});
        for (std::uint32_t y = 0; y < h; ++y) {
            const float py = y + 0.5f;
            // Only pixels in the four corner squares are touched; the rest keep their alpha.
            if (!(py < R || py > h - R)) continue;
            const float cy = py < R ? R : h - R;
            for (std::uint32_t x = 0; x < w; ++x) {
                const float px = x + 0.5f;
                if (!(px < R || px > w - R)) continue;
                const float cx = px < R ? R : w - R;
                // Distance from the arc's centre becomes a soft edge one pixel wide. With R = 20,
                // a pixel centre 19.5 away keeps all its alpha, 20 away half, 20.5 away none. This
                // runs before the words are drawn, so it never cuts into them.
                const float c = std::clamp(R - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
                auto& a = picture.rgba[(std::size_t(y) * w + x) * 4 + 3];
                a = saturating::round_clamped<std::uint8_t>(a * c, 0, 255);
            }
        }
    }

    // 3. The words, fitted between margins of 0.35 × the height.
    const auto text = code_points(unicode_text::trim(words.text));
    // Returns before a font is looked up, so a plate without words needs none.
    if (text.empty()) return picture;
    auto font = font_for(words);
    if (!font) return picture;
    const float size = std::isnan(words.size) ? 0.1f : std::clamp(words.size, 0.1f, 0.95f);
    float px = size * h;
    const float margin = 0.35f * h;
    const float room = std::max(w - 2 * margin, 1.0f);
    float text_w = measure(*font, text, px);
    if (text_w > room) {
        // One step is enough because width follows size. In a 1000 × 100 band the room is 930;
        // text 1240 wide at 52 pixels becomes 930 × 52 / 1240 = 39. It is measured again so
        // centring uses the new width.
        px = room * px / text_w;
        text_w = measure(*font, text, px);
    }
    const float x = words.center ? (w - text_w) / 2 : margin;
    const float scale = px / (font->ascent - font->descent);
    // Centres the line box, not the ink, so the baseline stays put whatever letters are used. With
    // h = 100, a scaled ascent of 38 and descent of -10, it is at 64, leaving 26 pixels above and
    // below.
    const float baseline = (h + font->ascent * scale + font->descent * scale) / 2;
    draw_glyphs(picture, *font, text, px, x, baseline, words.color);
    return picture;
}

std::optional<std::string> banner_png_in(const std::filesystem::path& folder, const show::BannerLook& look,
                                         const Words& words, const std::string& picture, std::uint32_t width,
                                         std::uint32_t height, const std::optional<BandMask>& mask) {
    const bool uses_picture = !picture.empty() && look.bg == show::BannerBg::Graphic;
    siphash::Hasher13 hash;
    // The order and form of these writes decide the file name, so any change to them makes earlier
    // files unreachable.
    hash.write_text(look_text(look) + words_text(words) + fmt::format("{}x{}", width, height) + picture);
    if (mask) {
        hash.write_u64(1);
        // Only the key is hashed, never the coverage, so a mask that renders differently must
        // carry a different key.
        hash.write_text(mask->key);
    } else {
        hash.write_u64(0);
    }
    if (uses_picture) {
        // Length and time are hashed so that a picture edited under the same path gets a new
        // banner; two zeros stand for a file that can't be read.
        if (!write_file_facts(hash, picture)) {
            hash.write_u64(0);
            hash.write_u64(0);
        }
    }
    const auto file = folder / fmt::format("banner_{:016x}.png", hash.finish());
    if (auto made = already_made(file)) return made;
    return write_band(folder, file, look, words, picture, width, height, mask);
}

std::optional<std::string> banner_png(const show::BannerLook& look, const Words& words, const std::string& picture,
                                      std::uint32_t width, std::uint32_t height, const std::optional<BandMask>& mask) {
    auto folder = data_folder("generated_banners");
    if (!folder) return std::nullopt;
    return banner_png_in(*folder, look, words, picture, width, height, mask);
}

std::optional<std::string> band_png_in(const std::filesystem::path& folder, const show::BannerLook& look,
                                       const std::string& picture, std::uint32_t width, std::uint32_t height,
                                       const std::optional<BandMask>& mask) {
    siphash::Hasher13 hash;
    // The path and facts go in whatever the background is. If the facts can't be read nothing is
    // written for them, and the band is still made.
    hash.write_text(picture);
    (void)write_length_and_time(hash, picture);
    hash.write_text(look_text(look));
    hash.write_u32(width);
    hash.write_u32(height);
    if (mask) {
        hash.write_u64(1);
        hash.write_text(mask->key);
    } else {
        hash.write_u64(0);
    }
    const auto file = folder / fmt::format("band_{:016x}.png", hash.finish());
    if (auto made = already_made(file)) return made;
    // The empty text makes draw_text_band stop after the corners. These values are not hashed, as
    // they can't affect the pixels.
    const Words plate{"", "", false, false, {255, 255, 255}, true, 0.52f};
    return write_band(folder, file, look, plate, picture, width, height, mask);
}

std::optional<std::string> band_png(const show::BannerLook& look, const std::string& picture, std::uint32_t width,
                                    std::uint32_t height, const std::optional<BandMask>& mask) {
    auto folder = data_folder("generated_banners");
    if (!folder) return std::nullopt;
    return band_png_in(*folder, look, picture, width, height, mask);
}

std::optional<std::string> color_png_in(const std::filesystem::path& folder, const show::Rgb& rgb,
                                        std::uint8_t alpha) {
    // The four bytes are the whole input, so they name the file without a hash: red at alpha 128
    // is "color_ff0000_80.png".
    const auto file = folder / fmt::format("color_{:02x}{:02x}{:02x}_{:02x}.png", rgb[0], rgb[1], rgb[2], alpha);
    if (auto made = already_made(file)) return made;
    if (!files::make_private_dirs(folder)) return std::nullopt;
    std::vector<std::uint8_t> pixels(16 * 16 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = rgb[0];
        pixels[i + 1] = rgb[1];
        pixels[i + 2] = rgb[2];
        pixels[i + 3] = alpha;
    }
    if (!png_file::write_rgba(file, 16, 16, pixels)) return std::nullopt;
    return text_lines::lossy_utf8(file.string());
}

std::optional<std::string> color_png(const show::Rgb& rgb, std::uint8_t alpha) {
    auto folder = data_folder("generated_banners");
    if (!folder) return std::nullopt;
    return color_png_in(*folder, rgb, alpha);
}

std::optional<std::string> backing_png_in(const std::filesystem::path& folder, const show::BannerLook& look,
                                          const std::string& picture) {
    const float opacity = std::isnan(look.opacity) ? 0.0f : look.opacity;
    switch (look.bg) {
        case show::BannerBg::Color:
            return color_png_in(folder, look.color,
                                saturating::round<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
        case show::BannerBg::None: return color_png_in(folder, {0, 0, 0}, 0);
        case show::BannerBg::Graphic: break;
    }
    // From 0.999 on, alpha would round to 255 and the copy would equal the picture, so the caller
    // gets none.
    if (picture.empty() || opacity >= 0.999f) return std::nullopt;
    const auto alpha = saturating::round_clamped<std::uint8_t>(std::max(opacity, 0.0f) * 255.0f, 0, 255);
    siphash::Hasher13 hash;
    hash.write_text(picture);
    // Without its facts a changed picture couldn't be told from the old one, so no name is made.
    if (!write_length_and_time(hash, picture)) return std::nullopt;
    // The hash covers the picture alone and the alpha stands beside it, so each opacity step has
    // its own file.
    const auto file = folder / fmt::format("faded_{:016x}_{:02x}.png", hash.finish(), alpha);
    if (auto made = already_made(file)) return made;
    if (!files::make_private_dirs(folder)) return std::nullopt;
    auto decoded = decode_picture(picture);
    if (!decoded) return std::nullopt;
    // Fades the picture's own alpha, so parts that were transparent stay so.
    for (std::size_t i = 3; i < decoded->rgba.size(); i += 4)
        decoded->rgba[i] = static_cast<std::uint8_t>(decoded->rgba[i] * alpha / 255);
    if (!png_file::write_rgba(file, decoded->width, decoded->height, decoded->rgba)) return std::nullopt;
    return text_lines::lossy_utf8(file.string());
}

std::optional<std::string> backing_png(const show::BannerLook& look, const std::string& picture) {
    auto folder = data_folder("generated_banners");
    if (!folder) return std::nullopt;
    return backing_png_in(*folder, look, picture);
}

}  // namespace banner
