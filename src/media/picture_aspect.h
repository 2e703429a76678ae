#pragma once
// The name of a picture's shape: "16:9", "9:16", "4:3" … or "non-standard".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace media {

// None when a side is 0; else the first named ratio within 1.5 % of width ÷ height.
std::optional<std::string_view> picture_aspect_name(std::uint32_t width, std::uint32_t height);
// "1920×1080 · 16:9", or "1000×777" without a name; the sides rounded to whole pixels. None when
// a side is not above 0.
std::optional<std::string> picture_aspect_text(float width, float height);

// How a picture sits in a frame of another shape: the sentence for the operator, and unless the
// picture fills the frame (within 2 %) a short note of where the bars go.
struct PictureFit {
    std::string text;
    std::optional<std::string> bars;
    std::string name;  // the picture's aspect name
    bool fills = false;
};
// None when a picture side is 0 or a frame side is not above 0.
std::optional<PictureFit> picture_fit_text(std::uint32_t width, std::uint32_t height, float frame_width,
                                           float frame_height);

}  // namespace media
