#include "video_feeds/ring_frame.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>

namespace video_feeds {

std::array<std::uint8_t, 4> monitor_rgba(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    float luma = (static_cast<float>(y) - 16.0f) * 1.1643835f;
    float cb = static_cast<float>(u) - 128.0f;
    float cr = static_cast<float>(v) - 128.0f;
    float r = luma + 1.5748f * cr;
    float g = (luma - 0.1873f * cb) - 0.4681f * cr;
    float b = luma + 1.8556f * cb;
    // Clamped, then truncated toward zero.
    auto byte = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); };
    return {byte(r), byte(g), byte(b), 255};
}

namespace {

inline std::uint8_t monitor_byte(float value) { return static_cast<std::uint8_t>(std::min(std::max(value, 0.0f), 255.0f)); }

}  // namespace

std::optional<RgbaImage> to_rgba(const shm_ring::Frame& frame) {
    const std::uint32_t w = frame.width, h = frame.height;
    if (w == 0 || h == 0 || w % 2 != 0 || h % 2 != 0) return std::nullopt;
    const std::size_t luma_bytes = std::size_t{w} * h;
    if (frame.pixels.size() < shm_ring::frame_bytes(w, h)) return std::nullopt;
    // The same single-precision steps as monitor_rgba, with the luma scaling looked up and each
    // chroma pair's products made once for its two pixels of a row.
    std::array<float, 256> scaled;
    for (int y = 0; y < 256; ++y) scaled[y] = (static_cast<float>(y) - 16.0f) * 1.1643835f;
    RgbaImage image{w, h, std::vector<std::uint8_t>(luma_bytes * 4)};
    const std::uint8_t* luma = frame.pixels.data();
    const std::uint8_t* chroma = luma + luma_bytes;
    std::uint8_t* out = image.pixels.data();
    for (std::uint32_t row = 0; row < h; ++row) {
        const std::uint8_t* luma_row = luma + std::size_t{row} * w;
        const std::uint8_t* chroma_row = chroma + std::size_t{row / 2} * w;
        for (std::uint32_t x = 0; x < w; x += 2) {
            float cb = static_cast<float>(chroma_row[x]) - 128.0f;
            float cr = static_cast<float>(chroma_row[x + 1]) - 128.0f;
            float rv = 1.5748f * cr, gu = 0.1873f * cb, gv = 0.4681f * cr, bu = 1.8556f * cb;
            for (int i = 0; i < 2; ++i) {
                float l = scaled[luma_row[x + i]];
                out[0] = monitor_byte(l + rv);
                out[1] = monitor_byte((l - gu) - gv);
                out[2] = monitor_byte(l + bu);
                out[3] = 255;
                out += 4;
            }
        }
    }
    return image;
}

namespace {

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
    for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
        rgb[o] = rgba->pixels[i];
        rgb[o + 1] = rgba->pixels[i + 1];
        rgb[o + 2] = rgba->pixels[i + 2];
    }
    JpegImage jpeg{{}, rgba->width, rgba->height};
    if (!stbi_write_jpg_to_func(append_jpeg_bytes, &jpeg.bytes, static_cast<int>(rgba->width),
                                static_cast<int>(rgba->height), 3, rgb.data(), 88) ||
        jpeg.bytes.empty())
        return std::nullopt;
    return jpeg;
}

}  // namespace video_feeds
