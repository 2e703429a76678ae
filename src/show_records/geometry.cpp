/*
 * Turns stored placements and crops into numbers for a given frame or source size, and supplies
 * the labels and one-line descriptions of the geometry records. A placement goes through
 * anchored_box, which limits its values and yields an anchor point with a size; normalised_rect
 * builds on that result for all but Custom placements. Crops pass through normal_form in both
 * directions, between fractions and pixels. Nothing here keeps state between calls.
 */
#include "show_records/geometry.h"

#include "base/saturating.h"
#include "show_records/box_math.h"
#include "show_records/crop_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace show {
namespace {

// Clamped into lo..hi; a value that is not a number counts as lo.
float clamp_number(float value, float lo, float hi) {
    // Tested first because std::clamp would hand a NaN straight back.
    if (std::isnan(value)) return lo;
    return std::clamp(value, lo, hi);
}

// Rounded to the nearest whole number of pixels, saturating at the type's range.
std::uint32_t round_pixels(double value) { return saturating::round<std::uint32_t>(value); }

}  // namespace

std::string_view label(Corner corner) {
    switch (corner) {
        case Corner::TopLeft: return "Top left";
        case Corner::TopRight: return "Top right";
        case Corner::BottomLeft: return "Bottom left";
        case Corner::BottomRight: return "Bottom right";
    }
    return "";
}

PlacedBox anchored_box(const Placement& placement, float w, float h) {
    PlacedBox box;
    if (std::holds_alternative<Placement::Fullscreen>(placement.value)) {
        box.x = 0.5f * w;
        box.y = 0.5f * h;
        box.w = w;
        box.h = h;
        box.crop_to_fill = true;
    } else if (const auto* corner = std::get_if<Placement::Corner>(&placement.value)) {
        float s = clamp_number(corner->size_pct, 0.05f, 1.0f);
        box.w = s * w;
        box.h = s * h;
        float room_x = w - box.w;
        float room_y = h - box.h;
        // The negated test also catches NaN, so the inset clamps below get a range whose upper end
        // is not under 0. At full size the room is 0 and the inset vanishes.
        if (!(room_x > 0)) room_x = 0;
        if (!(room_y > 0)) room_y = 0;
        float ix = clamp_number(corner->inset[0], 0.0f, room_x);
        float iy = clamp_number(corner->inset[1], 0.0f, room_y);
        bool left = corner->corner == Corner::TopLeft || corner->corner == Corner::BottomLeft;
        bool top = corner->corner == Corner::TopLeft || corner->corner == Corner::TopRight;
        // The anchor is the box's own corner. BottomRight at size 0.25 with insets of 20 in
        // 1920x1080 gives a 480x270 box anchored at (1900, 1060).
        box.x = left ? ix : w - ix;
        box.y = top ? iy : h - iy;
        box.anchor = BoxAnchor{left, !left, top, !top};
        box.crop_to_fill = false;
    } else if (std::holds_alternative<Placement::LowerThird>(placement.value)) {
        box.x = 0.5f * w;
        box.y = 0.9f * h;
        box.w = 0.9f * w;
        // Taken from the shorter side, so 1920x1080 and 1080x1920 both give a height of 194.4.
        box.h = 0.18f * std::min(w, h);
        box.anchor.bottom = true;
        box.crop_to_fill = true;
    } else {
        const auto& custom = std::get<Placement::Custom>(placement.value);
        float x = clamp_number(custom.x_pct, 0.0f, 1.0f);
        float y = clamp_number(custom.y_pct, 0.0f, 1.0f);
        // Limited to what is left beyond x: x 0.7 with width 0.5 gives 0.3. The inner max keeps
        // the upper limit from falling below 0.01 when x is near 1, which std::clamp requires; at
        // x = 1 the box therefore reaches 1% past the edge.
        float width = clamp_number(custom.w_pct, 0.01f, std::max(1.0f - x, 0.01f));
        float height = clamp_number(custom.h_pct, 0.01f, std::max(1.0f - y, 0.01f));
        box.x = x * w;
        box.y = y * h;
        box.w = width * w;
        box.h = height * h;
        box.anchor.left = true;
        box.anchor.top = true;
        box.crop_to_fill = true;
    }
    return box;
}

NormRect normalised_rect(const Placement& placement, float w, float h) {
    // Returned before any clamping, so out-of-range stored values come back as they are, unlike in
    // anchored_box.
    if (const auto* custom = std::get_if<Placement::Custom>(&placement.value)) {
        return {custom->x_pct, custom->y_pct, custom->w_pct, custom->h_pct};
    }
    const PlacedBox box = anchored_box(placement, w, h);
    // The anchor may be a corner or a centre, so the left and top edges are worked out before
    // dividing by the frame.
    return frame_fraction(box_left(box), box_top(box), box.w, box.h, w, h);
}

Crop CropFraction::to_pixels(std::uint32_t source_width, std::uint32_t source_height) const {
    const CropFraction normal = normal_form(*this);
    auto pixels = [](float fraction, std::uint32_t size) {
        // Multiplied as double because a float cannot hold every 32-bit size exactly; 0.1 of 1920
        // gives 192.
        return round_pixels(static_cast<double>(fraction) * size);
    };
    return {pixels(normal.left, source_width), pixels(normal.right, source_width), pixels(normal.top, source_height),
            pixels(normal.bottom, source_height)};
}

std::optional<CropFraction> CropFraction::from_pixels(const Crop& crop, std::uint32_t source_width,
                                                      std::uint32_t source_height) {
    if (source_width == 0 || source_height == 0) return std::nullopt;
    auto fraction = [](std::uint32_t pixels, std::uint32_t size) {
        return static_cast<float>(static_cast<double>(pixels) / size);
    };
    return normal_form({fraction(crop.left, source_width), fraction(crop.right, source_width),
                        fraction(crop.top, source_height), fraction(crop.bottom, source_height)});
}

std::string_view label(const FillMode& mode) {
    switch (mode.value.index()) {
        // The numbers follow the order of alternatives in FillMode's variant, so reordering them
        // there would change the labels without a compile error.
        case 0: return "Crop to Fill";
        case 1: return "Solid Color";
        default: return "Blurred Copy";
    }
}

std::optional<std::size_t> MaskFit::identify_field(std::string_view key) { return json::field_position<MaskFit>(key); }

std::string describe(const Placement& placement) { return json::describe("Placement", placement); }
std::string describe(const Crop& crop) { return json::describe("Crop", crop); }
std::string describe(const MaskFit& fit) { return json::describe("MaskFit", fit); }

}  // namespace show
