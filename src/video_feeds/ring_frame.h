#pragma once
// A frame taken out of a ring, made into what the monitors and the rundown's cue pictures use:
// RGBA for a texture, JPEG (quality 88) for a still. The conversion is BT.709 from video range
// in single precision, each chroma pair shared by its 2 × 2 block, truncated to bytes.
#include "video_feeds/shm_ring.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace video_feeds {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // R, G, B, A (255), rows without padding
};

struct JpegImage {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One pixel's samples as the monitors show them.
std::array<std::uint8_t, 4> monitor_rgba(std::uint8_t y, std::uint8_t u, std::uint8_t v);
// None for an empty frame, an odd side or too few bytes.
std::optional<RgbaImage> to_rgba(const shm_ring::Frame& frame);
// The same into `image`, whose buffer is reused from frame to frame (nothing allocated or
// cleared once it has the size); false, and the image untouched, where the above gives none.
bool to_rgba(const shm_ring::Frame& frame, RgbaImage& image);
std::optional<JpegImage> to_jpeg(const shm_ring::Frame& frame);

}  // namespace video_feeds
