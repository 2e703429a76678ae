/*
 * Converts placements into boxes and normalised rectangles, and works out crops and name band
 * positions from them. Most functions start from anchored_box or normalised_rect and then adjust
 * the result by way of box_left and box_top or the clamping helpers. Everything is a pure function
 * of its arguments. Values that are not numbers are mostly replaced by a limit before they can
 * spread through the arithmetic.
 */
#include "show_records/box_math.h"

#include "base/saturating.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace show {
namespace {

float clamp_or_low(float value, float lo, float hi) {
    // std::clamp hands NaN back unchanged, since every comparison with it is false. Infinities
    // need no test: they clamp to an end.
    if (std::isnan(value)) return lo;
    return std::clamp(value, lo, hi);
}

// The product, or the limit when it is not a number; never above the limit.
float capped(float value, float limit) { return std::isnan(value) ? limit : std::min(value, limit); }

std::uint32_t add_held(std::uint32_t a, std::uint32_t b) {
    // Summed in 64 bits so that 4294967295 + 1 is held at the maximum instead of wrapping to 0.
    const std::uint64_t sum = std::uint64_t{a} + b;
    return sum > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                            : static_cast<std::uint32_t>(sum);
}

}  // namespace

float box_left(const PlacedBox& box) {
    // Left wins should both edges be set. With neither, x is the centre: x 960 and w 400 give 560
    // + 200 = 760.
    if (box.anchor.left) return box.x;
    if (box.anchor.right) return box.x - box.w;
    return box.x - box.w / 2;
}

float box_top(const PlacedBox& box) {
    if (box.anchor.top) return box.y;
    if (box.anchor.bottom) return box.y - box.h;
    return box.y - box.h / 2;
}

PlacedBox centred_box(const Placement& placement, float w, float h) {
    if (const auto* custom = std::get_if<Placement::Custom>(&placement.value);
        custom && std::isfinite(custom->x_pct) && std::isfinite(custom->y_pct)) {
        const float sw = clamp_or_low(custom->w_pct, 0.01f, 1.0f);
        const float sh = clamp_or_low(custom->h_pct, 0.01f, 1.0f);
        PlacedBox box;
        // Custom stores the top-left corner, so half the size is added: x_pct 0.25 and w_pct 0.5
        // on a width of 1920 give a centre of 960.
        box.x = (custom->x_pct + sw / 2) * w;
        box.y = (custom->y_pct + sh / 2) * h;
        box.w = sw * w;
        box.h = sh * h;
        box.crop_to_fill = true;
        return box;
    }
    PlacedBox box = anchored_box(placement, w, h);
    // Both edges are read before x, y or the anchor change, because box_left and box_top depend on
    // all of them.
    const float left = box_left(box);
    const float top = box_top(box);
    box.x = left + box.w / 2;
    box.y = top + box.h / 2;
    box.anchor = {};
    return box;
}

NormRect resize_around_centre(const NormRect& rect, float step) {
    // Written as a negation so that NaN is caught along with zero and negative sizes; the division
    // by rect.w below relies on it.
    if (!(rect.w > 0) || !(rect.h > 0)) return rect;
    float width = clamp_or_low(rect.w + step, 0.05f, 1.0f);
    float height = rect.h * width / rect.w;
    if (height > 1.0f) {
        // Width is divided before height is reset. A 0.4 × 0.8 rectangle with step 0.2 becomes 0.6
        // × 1.2, then 0.5 × 1.
        width = width / height;
        height = 1.0f;
    }
    // The centre gives way at the frame's edge: x 0.8 and w 0.2 widened to 0.3 would start at 0.75
    // and is moved to 0.7.
    const float x = std::clamp(rect.x + rect.w / 2 - width / 2, 0.0f, std::max(1.0f - width, 0.0f));
    const float y = std::clamp(rect.y + rect.h / 2 - height / 2, 0.0f, std::max(1.0f - height, 0.0f));
    return {x, y, width, height};
}

Crop effective_crop(const CropInputs& shot, float canvas_w, float canvas_h, std::uint32_t source_w,
                    std::uint32_t source_h) {
    // NaN is tested first because std::max(NaN, 1) returns NaN.
    const float cw = std::isnan(canvas_w) ? 1.0f : std::max(canvas_w, 1.0f);
    const float ch = std::isnan(canvas_h) ? 1.0f : std::max(canvas_h, 1.0f);
    const PlacedBox box = anchored_box(shot.placement, cw, ch);

    bool widen = false;
    switch (shot.kind) {
        case SourceType::Audio:
        case SourceType::Title:
        case SourceType::LowerThird: widen = false; break;
        case SourceType::Image:
        case SourceType::SlideShow: widen = shot.fill_mode_none && box.crop_to_fill; break;
        default: widen = box.crop_to_fill; break;
    }
    if (!widen) return shot.crop;

    // Taken in double so that crops larger than the source go negative and are caught below, where
    // unsigned arithmetic would wrap.
    const double visible_w = double(source_w) - shot.crop.left - shot.crop.right;
    const double visible_h = double(source_h) - shot.crop.top - shot.crop.bottom;
    if (!(visible_w > 0) || !(visible_h > 0) || !(box.w > 0) || !(box.h > 0)) return shot.crop;
    const double aspect = double(box.w) / box.h;
    Crop crop = shot.crop;
    const double shape = visible_w / visible_h;
    if (shape > aspect) {
        // The surplus is split evenly: an uncropped 1920 × 1080 source in a square box loses (1920
        // - 1080) / 2 = 420 pixels on the left and on the right.
        const auto extra = saturating::round<std::uint32_t>(std::max((visible_w - visible_h * aspect) / 2, 0.0));
        crop.left = add_held(crop.left, extra);
        crop.right = add_held(crop.right, extra);
    } else if (shape < aspect) {
        const auto extra = saturating::round<std::uint32_t>(std::max((visible_h - visible_w / aspect) / 2, 0.0));
        crop.top = add_held(crop.top, extra);
        crop.bottom = add_held(crop.bottom, extra);
    }
    return crop;
}

NormRect band_under(const NormRect& visible, const std::optional<std::array<float, 4>>& band_area) {
    const auto area = band_area.value_or(default_band_area);
    const float full_w = area[2] * visible.w;
    const float full_h = area[3] * visible.h;
    // With the default area under a rectangle covering the whole canvas, 1 × 0.22 is held to 0.42
    // × 0.09, which puts the band at x 0.29, y 0.91.
    const float width = capped(full_w, 0.42f);
    const float height = capped(full_h, 0.09f);
    return {visible.x + area[0] * visible.w + (full_w - width) / 2, visible.y + area[1] * visible.h + full_h - height,
            width, height};
}

bool placement_moved(const Placement& from, const Placement& to) {
    const auto a = normalised_rect(from, 1920.0f, 1080.0f);
    const auto b = normalised_rect(to, 1920.0f, 1080.0f);
    // The tolerance is about 1.5 pixels of the 1920 width. A difference that is NaN counts as no
    // move.
    auto differs = [](float p, float q) { return std::abs(p - q) > 0.0008f; };
    return differs(a.x, b.x) || differs(a.y, b.y) || differs(a.w, b.w) || differs(a.h, b.h);
}

NormRect frame_fraction(float x, float y, float w, float h, float frame_w, float frame_h) {
    // Each value is held on its own, so x + w may exceed 1. A zero frame size gives NaN for 0 / 0,
    // which becomes the low limit, and infinity for a positive value, which becomes 1.
    return {clamp_or_low(x / frame_w, 0.0f, 1.0f), clamp_or_low(y / frame_h, 0.0f, 1.0f),
            clamp_or_low(w / frame_w, 0.01f, 1.0f), clamp_or_low(h / frame_h, 0.01f, 1.0f)};
}

}  // namespace show
