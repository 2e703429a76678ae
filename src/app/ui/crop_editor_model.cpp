/*
 * Computes new crops from drags and zooms, without any drawing or stored state: each function
 * takes a crop and returns another. A crop holds the pixels cut from each side, so the kept size
 * is the source size less two opposite sides. Corner drags change individual sides through
 * side_within, while region drags and zooming work out a kept rectangle and turn it into sides
 * with kept_at.
 */
#include "app/ui/crop_editor_model.h"

#include "base/saturating.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {
namespace {

// Indexed by the value of CropCorner, in both directions, so the order has to match the enum.
constexpr std::array<std::string_view, 4> corner_ids{"lt", "rt", "lb", "rb"};

// round(clamp(value, 0, limit)), a limit below 0 counting as 0.
std::uint32_t side_within(float value, float limit) {
    // The inner max matters because std::clamp is undefined when its upper bound lies below the
    // lower one.
    return saturating::round<std::uint32_t>(std::clamp(value, 0.0f, std::max(limit, 0.0f)));
}

float side_f(std::uint32_t v) { return static_cast<float>(v); }

bool is_left(CropCorner c) { return c == CropCorner::LeftTop || c == CropCorner::LeftBottom; }
bool is_top(CropCorner c) { return c == CropCorner::LeftTop || c == CropCorner::RightTop; }

// The crop that keeps kw × kh with its top-left corner at (x, y), sides rounded, none below 0.
show::Crop kept_at(float x, float y, float kw, float kh, float w, float h) {
    show::Crop out;
    out.left = saturating::round<std::uint32_t>(x);
    out.top = saturating::round<std::uint32_t>(y);
    // Measured from the rounded left side, so the rounding errors do not add up. With w 1000, kw
    // 300.4 and x 100.4, left is 100 and right is 599.6, rounded to 600, which keeps 300; starting
    // from x would give 599 and keep 301.
    out.right = saturating::round<std::uint32_t>(w - kw - side_f(out.left));
    out.bottom = saturating::round<std::uint32_t>(h - kh - side_f(out.top));
    return out;
}

// A crop that cuts more than the source holds (a file from a larger picture) is first brought
// back to keep one pixel across and down.
show::Crop within_source(show::Crop crop, SourceSize source) {
    // Needs a known source, since a width of 0 would wrap around here. The left side is limited
    // first and the right gets what remains: 150 and 30 cut from a width of 100 become 99 and 0.
    crop.left = std::min(crop.left, source.width - 1);
    crop.right = std::min(crop.right, source.width - 1 - crop.left);
    crop.top = std::min(crop.top, source.height - 1);
    crop.bottom = std::min(crop.bottom, source.height - 1 - crop.top);
    return crop;
}

}  // namespace

std::string_view crop_corner_id(CropCorner corner) { return corner_ids[static_cast<std::size_t>(corner)]; }

std::optional<CropCorner> crop_corner_from_id(std::string_view id) {
    for (std::size_t i = 0; i < corner_ids.size(); ++i)
        if (corner_ids[i] == id) return static_cast<CropCorner>(i);
    return std::nullopt;
}

bool crop_is_empty(const show::Crop& crop) { return crop == show::Crop{}; }

show::Crop drag_crop_corner(const show::Crop& crop, CropCorner corner, float dx, float dy, SourceSize source,
                            const AspectLock& lock) {
    if (!source.known()) return crop;
    // std::clamp lets NaN through, so a movement that is no number counts as none.
    if (std::isnan(dx)) dx = 0;
    if (std::isnan(dy)) dy = 0;
    const float w = side_f(source.width), h = side_f(source.height);
    show::Crop out = within_source(crop, source);
    // Moving right cuts more from the left side but less from the right side, hence the opposite
    // signs. The opposite side stays as it is, and the limit leaves one pixel between them.
    if (is_left(corner)) out.left = side_within(side_f(out.left) + dx, w - 1 - side_f(out.right));
    else out.right = side_within(side_f(out.right) - dx, w - 1 - side_f(out.left));
    if (is_top(corner)) out.top = side_within(side_f(out.top) + dy, h - 1 - side_f(out.bottom));
    else out.bottom = side_within(side_f(out.bottom) - dy, h - 1 - side_f(out.top));
    if (lock.on && std::isfinite(lock.aspect) && lock.aspect > 0) {
        // How much taller the kept region has to be for the aspect.
        const float taller = std::max(w - side_f(out.left) - side_f(out.right), 1.0f) / lock.aspect -
                             std::max(h - side_f(out.top) - side_f(out.bottom), 1.0f);
        if (is_top(corner)) out.top = side_within(side_f(out.top) - taller, h - 1 - side_f(out.bottom));
        else out.bottom = side_within(side_f(out.bottom) - taller, h - 1 - side_f(out.top));
    }
    return out;
}

show::Crop drag_crop_region(const show::Crop& crop, float dx, float dy, SourceSize source) {
    if (!source.known()) return crop;
    if (std::isnan(dx)) dx = 0;
    if (std::isnan(dy)) dy = 0;
    const float w = side_f(source.width), h = side_f(source.height);
    // The sides are added as floats, because a 32-bit integer sum could wrap around.
    const float kw = std::max(w - (side_f(crop.left) + side_f(crop.right)), 1.0f);
    const float kh = std::max(h - (side_f(crop.top) + side_f(crop.bottom)), 1.0f);
    // Limits the position and not the size: a region 400 wide in a source of 1000 stops at 600,
    // however far it is dragged.
    const float x = std::clamp(side_f(crop.left) + dx, 0.0f, std::max(w - kw, 0.0f));
    const float y = std::clamp(side_f(crop.top) + dy, 0.0f, std::max(h - kh, 0.0f));
    return kept_at(x, y, kw, kh, w, h);
}

ZoomRange crop_zoom_range(SourceSize source) {
    const float w = side_f(source.width);
    // The outer min keeps the range in order for tiny sources, which the clamp in zoom_crop relies
    // on: a width of 1920 gives 96 to 1920, 50 gives 4 to 50, and 3 gives 3 to 3.
    return {std::min(std::max(0.05f * w, 4.0f), w), w};
}

float kept_width(const show::Crop& crop, SourceSize source) {
    return std::max(side_f(source.width) - side_f(crop.left) - side_f(crop.right), 1.0f);
}

show::Crop zoom_crop(const show::Crop& crop, float width, SourceSize source, const AspectLock& lock) {
    if (!source.known() || std::isnan(width)) return crop;
    const float w = side_f(source.width), h = side_f(source.height);
    const auto range = crop_zoom_range(source);
    const float v = std::clamp(width, range.min, range.max);
    const float kw = kept_width(crop, source);
    const float kh = std::max(h - side_f(crop.top) - side_f(crop.bottom), 1.0f);
    const float cx = side_f(crop.left) + kw / 2, cy = side_f(crop.top) + kh / 2;
    // Without the lock the height changes in the same proportion as the width, so the region keeps
    // its present shape.
    float nh = lock.on && std::isfinite(lock.aspect) && lock.aspect > 0 ? v / lock.aspect : v * (kh / kw);
    // The width is not reduced along with the height, so a locked region can end up wider than its
    // aspect: at 0.5 in a 1000 × 1000 source, a width of 800 asks for 1600 and gets 1000.
    nh = std::min(nh, h);
    // Near an edge the region is pushed inside and its centre moves: a centre at 100 with a width
    // of 400 would start at -100, so it starts at 0.
    const float x = std::clamp(cx - v / 2, 0.0f, std::max(w - v, 0.0f));
    const float y = std::clamp(cy - nh / 2, 0.0f, std::max(h - nh, 0.0f));
    return kept_at(x, y, v, nh, w, h);
}

}  // namespace app
