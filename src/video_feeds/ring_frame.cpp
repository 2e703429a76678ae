/*
 * Turns NV12 ring frames into RGBA pictures, and those into JPEG stills. Control runs from to_jpeg
 * through the returning to_rgba to the filling one, which checks the frame once and then hands
 * each row to nv12_row_to_rgba; the row functions check nothing themselves. A row is worked
 * through in steps of eight, four and one pixel, each step going on at the x where the one before
 * stopped. No state is kept between calls.
 */
#include "video_feeds/ring_frame.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace video_feeds {

// Neutral chroma is 128 and black is luma 16. For example (126, 128, 128) gives luma 110 ×
// 1.1643835 = 128.08, so a grey of 128; (16, 128, 228) gives red 157.48, cut to 157, while green
// at -46.81 is clamped to 0.
std::array<std::uint8_t, 4> monitor_rgba(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    float luma = (static_cast<float>(y) - 16.0f) * 1.1643835f;
    float cb = static_cast<float>(u) - 128.0f;
    float cr = static_cast<float>(v) - 128.0f;
    float r = luma + 1.5748f * cr;
    // Blue's share is taken off first, then red's. The lane versions subtract in the same order,
    // because float rounding depends on it and the bytes have to agree.
    float g = (luma - 0.1873f * cb) - 0.4681f * cr;
    float b = luma + 1.8556f * cb;
    // Clamped, then truncated toward zero.
    auto byte = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); };
    return {byte(r), byte(g), byte(b), 255};
}

// The conversion runs on every monitor frame, also in builds without optimisation: its rows are
// compiled optimised whatever the build, several pixels at a time in single-precision lanes that
// take exactly the steps of monitor_rgba, so each byte equals it.
#pragma GCC push_options
#pragma GCC optimize("O3")

namespace {

using rgba_lanes = float __attribute__((vector_size(16)));
using rgba_int_lanes = std::int32_t __attribute__((vector_size(16)));
using rgba_pixel_lanes = std::uint32_t __attribute__((vector_size(16)));

// The four-lane path builds a pixel as one 32-bit number, with G shifted by 8, B by 16 and alpha
// on top, and copies it out whole. Only little-endian storage puts those bytes down as R, G, B, A.
static_assert(std::endian::native == std::endian::little, "pixels are stored as R in the lowest byte");

// Clamped to 0..255, then truncated toward zero.
inline rgba_pixel_lanes lanes_to_bytes(rgba_lanes value) {
    const rgba_lanes zero{}, top{255.0f, 255.0f, 255.0f, 255.0f};
    // Comparison and choice work lane by lane, so each pixel is clamped by itself.
    value = value < zero ? zero : value;
    value = value > top ? top : value;
    return reinterpret_cast<rgba_pixel_lanes>(__builtin_convertvector(value, rgba_int_lanes));
}

#if defined(__SSE2__)
// Eight pixels at a time while eight are left; answers how many were done. Truncating first and
// saturating to bytes after gives the same bytes as clamping first.
std::uint32_t nv12_row_to_rgba_sse2(const std::uint8_t* luma, const std::uint8_t* chroma, std::uint8_t* out,
                                    std::uint32_t width) {
    const __m128i zero = _mm_setzero_si128(), low_half = _mm_set1_epi32(0xFFFF), opaque = _mm_set1_epi16(255);
    const __m128 black = _mm_set1_ps(16.0f), luma_scale = _mm_set1_ps(1.1643835f), centre = _mm_set1_ps(128.0f);
    const __m128 r_v = _mm_set1_ps(1.5748f), g_u = _mm_set1_ps(0.1873f), g_v = _mm_set1_ps(0.4681f),
                 b_u = _mm_set1_ps(1.8556f);
    std::uint32_t x = 0;
    // One round reads eight luma bytes and eight chroma bytes, which are four U, V pairs. x stays
    // a multiple of 8, so chroma + x starts at a U.
    for (; x + 8 <= width; x += 8) {
        const __m128i y16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma + x)), zero);
        const __m128i uv16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(chroma + x)), zero);
        // After widening, each 32-bit lane holds U in its low half and V in its high half: the
        // mask keeps U, the shift below brings down V.
        const __m128 cb = _mm_sub_ps(_mm_cvtepi32_ps(_mm_and_si128(uv16, low_half)), centre);
        const __m128 cr = _mm_sub_ps(_mm_cvtepi32_ps(_mm_srli_epi32(uv16, 16)), centre);
        const __m128 rv = _mm_mul_ps(r_v, cr), gu = _mm_mul_ps(g_u, cb), gv = _mm_mul_ps(g_v, cr), bu = _mm_mul_ps(b_u, cb);
        __m128i r[2], g[2], b[2];
        // Half 0 makes pixels 0 to 3 and half 1 pixels 4 to 7. Unpacking a product with itself
        // doubles its lanes, so p0 p1 p2 p3 becomes p0 p0 p1 p1, then p2 p2 p3 p3.
        for (int half = 0; half < 2; ++half) {
            const __m128i y32 = half ? _mm_unpackhi_epi16(y16, zero) : _mm_unpacklo_epi16(y16, zero);
            const __m128 l = _mm_mul_ps(_mm_sub_ps(_mm_cvtepi32_ps(y32), black), luma_scale);
            // Each chroma pair's products for its two pixels.
            const __m128 prv = half ? _mm_unpackhi_ps(rv, rv) : _mm_unpacklo_ps(rv, rv);
            const __m128 pgu = half ? _mm_unpackhi_ps(gu, gu) : _mm_unpacklo_ps(gu, gu);
            const __m128 pgv = half ? _mm_unpackhi_ps(gv, gv) : _mm_unpacklo_ps(gv, gv);
            const __m128 pbu = half ? _mm_unpackhi_ps(bu, bu) : _mm_unpacklo_ps(bu, bu);
            // The results lie roughly between -257 and 515, so the later narrowing to signed 16
            // bits loses nothing, and the unsigned pack to bytes does the clamping: -46 becomes 0
            // and 300 becomes 255.
            r[half] = _mm_cvttps_epi32(_mm_add_ps(l, prv));
            g[half] = _mm_cvttps_epi32(_mm_sub_ps(_mm_sub_ps(l, pgu), pgv));
            b[half] = _mm_cvttps_epi32(_mm_add_ps(l, pbu));
        }
        // R0..R7 G0..G7 and B0..B7 A0..A7 as bytes, then interleaved into pixels.
        const __m128i rg = _mm_packus_epi16(_mm_packs_epi32(r[0], r[1]), _mm_packs_epi32(g[0], g[1]));
        const __m128i ba = _mm_packus_epi16(_mm_packs_epi32(b[0], b[1]), opaque);
        // Moving the upper eight bytes down lets G be interleaved with R, giving R0 G0 R1 G1 and
        // so on; the 16-bit interleave with the B, A pairs then completes the pixels.
        const __m128i rg_pairs = _mm_unpacklo_epi8(rg, _mm_unpackhi_epi64(rg, rg));
        const __m128i ba_pairs = _mm_unpacklo_epi8(ba, _mm_unpackhi_epi64(ba, ba));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t{x} * 4), _mm_unpacklo_epi16(rg_pairs, ba_pairs));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t{x} * 4 + 16), _mm_unpackhi_epi16(rg_pairs, ba_pairs));
    }
    return x;
}
#endif

// Width 14, for example, is done as 8 + 4 + 2 pixels with SSE2 and as 4 + 4 + 4 + 2 without it.
void nv12_row_to_rgba(const std::uint8_t* luma, const std::uint8_t* chroma, std::uint8_t* out, std::uint32_t width) {
    std::uint32_t x = 0;
#if defined(__SSE2__)
    x = nv12_row_to_rgba_sse2(luma, chroma, out, width);
#endif
    for (; x + 4 <= width; x += 4) {
        const rgba_lanes y{float(luma[x]), float(luma[x + 1]), float(luma[x + 2]), float(luma[x + 3])};
        // A chroma row has two bytes for every two pixels, so the index of an even pixel is also
        // that of its U, with V right after it.
        rgba_lanes cb{float(chroma[x]), float(chroma[x]), float(chroma[x + 2]), float(chroma[x + 2])};
        rgba_lanes cr{float(chroma[x + 1]), float(chroma[x + 1]), float(chroma[x + 3]), float(chroma[x + 3])};
        const rgba_lanes l = (y - 16.0f) * 1.1643835f;
        cb = cb - 128.0f;
        cr = cr - 128.0f;
        const rgba_lanes r = l + 1.5748f * cr;
        const rgba_lanes g = (l - 0.1873f * cb) - 0.4681f * cr;
        const rgba_lanes b = l + 1.8556f * cb;
        const rgba_pixel_lanes pixels =
            lanes_to_bytes(r) | (lanes_to_bytes(g) << 8) | (lanes_to_bytes(b) << 16) | 0xFF000000u;
        std::memcpy(out + std::size_t{x} * 4, &pixels, sizeof pixels);
    }
    for (; x < width; ++x) {
        // Clearing the lowest bit finds the pair's U: pixels 12 and 13 both read chroma bytes 12
        // and 13.
        auto pixel = monitor_rgba(luma[x], chroma[x & ~1u], chroma[(x & ~1u) + 1]);
        std::memcpy(out + std::size_t{x} * 4, pixel.data(), 4);
    }
}

}  // namespace

bool to_rgba(const shm_ring::Frame& frame, RgbaImage& image) {
    const std::uint32_t w = frame.width, h = frame.height;
    // Even sides are needed because a chroma pair covers two columns and a chroma row two rows.
    if (w == 0 || h == 0 || w % 2 != 0 || h % 2 != 0) return false;
    // Widened before multiplying, so that the product isn't cut to 32 bits.
    const std::size_t luma_bytes = std::size_t{w} * h;
    if (frame.pixels.size() < shm_ring::frame_bytes(w, h)) return false;
    image.width = w;
    image.height = h;
    // Reached only after every check has passed. For a 4 × 2 frame, luma takes 8 bytes, chroma
    // starts at byte 8 and the picture takes 32.
    image.pixels.resize(luma_bytes * 4);
    const std::uint8_t* luma = frame.pixels.data();
    const std::uint8_t* chroma = luma + luma_bytes;
    for (std::uint32_t row = 0; row < h; ++row)
        nv12_row_to_rgba(luma + std::size_t{row} * w, chroma + std::size_t{row / 2} * w,
                         image.pixels.data() + std::size_t{row} * w * 4, w);
    return true;
}

std::optional<RgbaImage> to_rgba(const shm_ring::Frame& frame) {
    RgbaImage image;
    if (!to_rgba(frame, image)) return std::nullopt;
    return image;
}

#pragma GCC pop_options

namespace {

// The encoder hands over its output in pieces, so each call appends to the vector passed as
// context.
void append_jpeg_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<JpegImage> to_jpeg(const shm_ring::Frame& frame) {
    auto rgba = to_rgba(frame);
    if (!rgba) return std::nullopt;
    std::vector<std::uint8_t> rgb(std::size_t{rgba->width} * rgba->height * 3);
    // The encoder is given three channels, so alpha is dropped: i steps over four bytes while o
    // steps over three.
    for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
        rgb[o] = rgba->pixels[i];
        rgb[o + 1] = rgba->pixels[i + 1];
        rgb[o + 2] = rgba->pixels[i + 2];
    }
    JpegImage jpeg{{}, rgba->width, rgba->height};
    // A zero return from the encoder, or an output without bytes, gives no picture.
    if (!stbi_write_jpg_to_func(append_jpeg_bytes, &jpeg.bytes, static_cast<int>(rgba->width),
                                static_cast<int>(rgba->height), 3, rgb.data(), 88) ||
        jpeg.bytes.empty())
        return std::nullopt;
    return jpeg;
}

}  // namespace video_feeds
