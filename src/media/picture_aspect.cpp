/*
 * Names the shape of a picture and words how it sits in a frame. Both texts round float sides to
 * whole pixels first and then take the name from the same ratio table, so a shape is named alike
 * in each. Whether a picture fills its frame is a separate test on the ratios, with a wider
 * tolerance than the names have.
 */
#include "media/picture_aspect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace media {

std::optional<std::string_view> picture_aspect_name(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    // The order matters where tolerances overlap: 236×100 is 2.36, within 1.5 % of both 2.39 and
    // 21:9, and gets "2.39:1" because that row comes first.
    static const std::pair<std::string_view, float> named[] = {
        {"2.39:1", 2.39f},      {"21:9", 21.0f / 9.0f}, {"2:1", 2.0f},        {"16:9", 16.0f / 9.0f},
        {"16:10", 1.6f},        {"3:2", 1.5f},          {"4:3", 4.0f / 3.0f}, {"1:1", 1.0f},
        {"3:4", 0.75f},         {"2:3", 2.0f / 3.0f},   {"9:16", 9.0f / 16.0f}};
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    for (const auto& [name, value] : named)
        if (std::fabs(ratio - value) / value <= 0.015f) return name;
    return "non-standard";
}

namespace {

std::uint32_t aspect_side_pixels(float side) {
    const double rounded = std::round(static_cast<double>(side));
    // The cap comes before the cast, since converting a float beyond the integer's range is
    // undefined. It is done in double, which holds the largest 32-bit value exactly; float
    // doesn't. Callers have already turned away NaN and sides not above 0.
    return static_cast<std::uint32_t>(std::min(rounded, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

}  // namespace

std::optional<std::string> picture_aspect_text(float width, float height) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    const auto w = aspect_side_pixels(width), h = aspect_side_pixels(height);
    const auto name = picture_aspect_name(w, h);
    // A side such as 0.4 passes the check above but rounds to 0, and then there is no name to
    // read.
    if (!name || *name == "non-standard") return fmt::format("{}×{}", w, h);
    return fmt::format("{}×{} · {}", w, h, *name);
}

std::optional<PictureFit> picture_fit_text(std::uint32_t width, std::uint32_t height, float frame_width,
                                           float frame_height) {
    if (width == 0 || height == 0 || !(frame_width > 0) || !(frame_height > 0)) return std::nullopt;
    PictureFit fit;
    // Reading the name unchecked relies on the zero test above: with both sides above 0 there is
    // always a name, if need be "non-standard".
    fit.name = std::string(*picture_aspect_name(width, height));
    const auto fw = aspect_side_pixels(frame_width), fh = aspect_side_pixels(frame_height);
    const auto frame_name = picture_aspect_name(fw, fh);
    const std::string frame = frame_name && *frame_name != "non-standard"
                                  ? fmt::format("{}×{} ({})", fw, fh, *frame_name)
                                  : fmt::format("{}×{}", fw, fh);
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    const float frame_ratio = frame_width / frame_height;
    const std::string picture = fit.name == "non-standard" ? fmt::format("{}×{}, {:.2f}:1", width, height, ratio)
                                                           : fmt::format("{}×{} ({})", width, height, fit.name);
    const std::string head = fmt::format("{} in a {} frame.", picture, frame);
    // Uses the frame's unrounded sides. 1920×1080 in a 1920×1100 frame is 1.778 against 1.745, 1.9
    // % apart: it fills, although that frame is too far from 16:9 to carry the name. `bars` stays
    // empty here.
    if (std::fabs(ratio - frame_ratio) / frame_ratio <= 0.02f) {
        fit.text = head + " It fills the frame with nothing cropped and no bars.";
        fit.fills = true;
        return fit;
    }
    // 1920×1080 in a 1080×1920 frame is 1.78 against 0.56, so wider, with bars top and bottom;
    // 1000×1000 in 1920×1080 gets them at the sides.
    const bool wider = ratio > frame_ratio;
    fit.bars = fmt::format("{} · {}", fit.name, wider ? "bars top and bottom" : "bars at the sides");
    fit.text = head + (wider ? " This picture is wider than the frame. Added as-is it sits between bars above and "
                               "below. Prepare it to crop the sides instead, or to choose what fills the space."
                             : " This picture is taller than the frame. Added as-is it sits between bars at the "
                               "sides. Prepare it to crop it to the frame, or to choose what fills the space.");
    return fit;
}

}  // namespace media
