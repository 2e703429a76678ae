/*
 * Places the grab areas of a crop and a mask over a picture on screen and turns pointer movement
 * in points into new crop fractions, mask sizes, offsets and angles. On the crop side, the kept
 * window gives the handle areas, and a drag of one moves the matching sides. On the mask side, the
 * fit gives the turn handle's place, and a pointer offset is read back as an angle. The `side`
 * that mask_turn_handle_place picks must be passed to turn_angle, or the angle comes out half a
 * turn off. No state is kept between calls.
 */
#include "app/ui/box_editor_handles.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float turn_reach_extra = 18;  // the stalk's length beyond the shape
constexpr float area_margin = 6;        // how far inside the area the handle must stand
constexpr float degrees_to_radians = 0.017453292f;

// Infinity becomes 0 as well as NaN, so neither can reach the sums below.
float handle_finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// 1 / max(side, 1); a side that is not a number gives 1.
float per_point(float side) { return std::isnan(side) ? 1.0f : 1.0f / std::max(side, 1.0f); }

ScreenRect handle_square(float x, float y, float half) { return {x - half, y - half, 2 * half, 2 * half}; }

// Both edges count as inside. A rectangle with a negative side contains no point, which is how a
// tiny area rules out both outer places of the turn handle.
bool inside_rect_edges(const ScreenPoint& p, const ScreenRect& r) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

}  // namespace

// With x 100, width 200, left 0.1 and right 0.25 the window runs from 120 to 250, so it is 130
// wide.
ScreenRect crop_kept_window(const ScreenRect& p, const show::CropFraction& crop) {
    const float x0 = p.x + crop.left * p.w, y0 = p.y + crop.top * p.h;
    const float x1 = p.x + p.w - crop.right * p.w, y1 = p.y + p.h - crop.bottom * p.h;
    return {x0, y0, x1 - x0, y1 - y0};
}

std::array<CropHandleArea, 8> crop_handle_areas(const ScreenRect& k) {
    using H = show::CropHandle;
    const float h = crop_handle_half;
    const float x0 = k.x, y0 = k.y, x1 = k.x + k.w, y1 = k.y + k.h;
    // Edge strips run the whole side and straddle it, half inside and half outside the window.
    // Their ends lie under the corner squares, so the order of this list decides who gets the
    // pointer there.
    return {{{H::Left, {x0 - h, y0, 2 * h, k.h}},
             {H::Right, {x1 - h, y0, 2 * h, k.h}},
             {H::Top, {x0, y0 - h, k.w, 2 * h}},
             {H::Bottom, {x0, y1 - h, k.w, 2 * h}},
             {H::TopLeft, handle_square(x0, y0, h)},
             {H::TopRight, handle_square(x1, y0, h)},
             {H::BottomLeft, handle_square(x0, y1, h)},
             {H::BottomRight, handle_square(x1, y1, h)}}};
}

ScreenPoint crop_handle_point(const ScreenRect& k, show::CropHandle handle) {
    using H = show::CropHandle;
    const float x0 = k.x, y0 = k.y, x1 = k.x + k.w, y1 = k.y + k.h;
    const float cx = k.x + k.w / 2, cy = k.y + k.h / 2;
    switch (handle) {
    case H::Left: return {x0, cy};
    case H::Right: return {x1, cy};
    case H::Top: return {cx, y0};
    case H::Bottom: return {cx, y1};
    case H::TopLeft: return {x0, y0};
    case H::TopRight: return {x1, y0};
    case H::BottomLeft: return {x0, y1};
    case H::BottomRight: return {x1, y1};
    }
    return {cx, cy};
}

std::optional<ScreenRect> crop_move_area(const ScreenRect& k) {
    const ScreenRect r{k.x + crop_handle_half, k.y + crop_handle_half, k.w - 2 * crop_handle_half,
                       k.h - 2 * crop_handle_half};
    // A window 20 points wide leaves 2 to grab, one 19 wide leaves 1 and gets no move area. The
    // negated test also turns away NaN.
    if (!(r.w > 1 && r.h > 1)) return std::nullopt;
    return r;
}

show::CropFraction crop_after_move(const show::CropFraction& crop, float dx, float dy, float picture_w,
                                   float picture_h) {
    return show::shift(crop, handle_finite(dx) * per_point(picture_w), handle_finite(dy) * per_point(picture_h));
}

show::CropFraction crop_after_handle(const show::CropFraction& crop, show::CropHandle handle, float dx, float dy,
                                     float picture_w, float picture_h, const std::optional<CropRefit>& refit) {
    using H = show::CropHandle;
    const float fx = handle_finite(dx) * per_point(picture_w);
    const float fy = handle_finite(dy) * per_point(picture_h);
    // The sides are normalised before the movement is added, so the drag starts from a valid crop,
    // and again afterwards because the movement may have pushed a side too far.
    auto out = show::normal_form(crop);
    const bool left = handle == H::Left || handle == H::TopLeft || handle == H::BottomLeft;
    const bool right = handle == H::Right || handle == H::TopRight || handle == H::BottomRight;
    const bool top = handle == H::Top || handle == H::TopLeft || handle == H::TopRight;
    const bool bottom = handle == H::Bottom || handle == H::BottomLeft || handle == H::BottomRight;
    if (left) out.left += fx;
    // Right and bottom count inwards from the far edge, so their sign is reversed: 20 points to
    // the right on a picture 400 wide takes right from 0.20 to 0.15.
    if (right) out.right -= fx;
    if (top) out.top += fy;
    if (bottom) out.bottom -= fy;
    out = show::normal_form(out);
    if (refit) out = show::drag_handle(out, handle, refit->source_w, refit->source_h, refit->aspect);
    return out;
}

float turn_angle(bool side, float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || dx * dx + dy * dy < 1) return 0;
    double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / 3.14159265358979323846;
    // Screen y grows downwards, so a pointer straight above the centre has an atan2 of −90, and
    // adding 90 makes that a turn of 0. For a handle behind the shape, straight below is 0
    // instead.
    a += side ? 90.0 : -90.0;
    // Wraps into −180..180: a pointer to the left gives 180 + 90 = 270, which becomes −90. fmod
    // keeps the sign of its input, hence the extra 360 for negatives.
    a = std::fmod(a + 180.0, 360.0);
    if (a < 0) a += 360.0;
    a -= 180.0;
    // A pointer set at an exact half degree comes back from the screen a hair off it: that noise
    // must not decide the rounding.
    a = std::round(a * 1e4) / 1e4;
    // 42 is 3 away from 45 and snaps to it, while 41 stays 41.
    const double nearest45 = std::round(a / 45.0) * 45.0;
    double out = std::abs(a - nearest45) <= 3.0 ? nearest45 : std::round(a);
    // −178 snaps to −180, which is written as 180 so that a half turn has a single value.
    if (out <= -180.0) out = 180.0;
    return static_cast<float>(out);
}

TurnHandle mask_turn_handle_place(show::MaskShape shape, const show::MaskFit& fit, const ScreenRect& p,
                                  const ScreenRect& area) {
    const float s = std::clamp(handle_finite(fit.size), 0.02f, 1.0f);
    const float a = std::max(p.w * s / 2, 0.5f), b = std::max(p.h * s / 2, 0.5f), r = std::min(a, b);
    TurnHandle out;
    out.centre = {p.x + p.w / 2 + handle_finite(fit.x) * p.w, p.y + p.h / 2 + handle_finite(fit.y) * p.h};
    // Distance from the centre to where the stalk leaves the shape: half the mask's height, or for
    // a heart about 0.914 of the smaller half side.
    const float reach = shape == show::MaskShape::Heart ? r * 1.1035534f / 1.2071068f : b;
    const float theta = handle_finite(fit.rotation) * degrees_to_radians;
    // Unit vector of the facing direction: a rotation of 0 points up the screen and 90 points
    // right, matching turn_angle.
    const float ux = std::sin(theta), uy = -std::cos(theta);
    const ScreenRect room{area.x + area_margin, area.y + area_margin, area.w - 2 * area_margin,
                          area.h - 2 * area_margin};
    auto along = [&](float k) { return ScreenPoint{out.centre.x + ux * k, out.centre.y + uy * k}; };
    const ScreenPoint ahead = along(reach + turn_reach_extra);
    const ScreenPoint behind = along(-(reach + turn_reach_extra));
    if (inside_rect_edges(ahead, room)) {
        out.at = ahead;
        out.side = true;
        out.edge = along(reach);
    } else if (inside_rect_edges(behind, room)) {
        out.at = behind;
        out.side = false;
        out.edge = along(-reach);
    } else {
        // With no room on either side the handle goes inside the shape: a reach of 50 puts it 32
        // from the centre, and a short reach never brings it nearer than 8.
        out.at = along(std::max(reach - turn_reach_extra, 8.0f));
        out.side = true;
        out.edge = along(reach);
    }
    return out;
}

float mask_size_after_drag(float size, float dx, float dy, float picture_w, float picture_h) {
    const float half_w = std::max(std::isnan(picture_w) ? 1.0f : picture_w, 1.0f) / 2;
    const float half_h = std::max(std::isnan(picture_h) ? 1.0f : picture_h, 1.0f) / 2;
    // Averages the growth along both axes. On a 200 × 100 picture a drag of (10, 5) gives 0.1 and
    // 0.1, so a size of 0.5 becomes 0.6.
    const float grown = handle_finite(size) + (handle_finite(dx) / half_w + handle_finite(dy) / half_h) / 2;
    return std::clamp(grown, 0.05f, 1.0f);
}

void mask_move_after_drag(show::MaskFit& fit, float dx, float dy, float picture_w, float picture_h) {
    const float w = std::max(std::isnan(picture_w) ? 1.0f : picture_w, 1.0f);
    const float h = std::max(std::isnan(picture_h) ? 1.0f : picture_h, 1.0f);
    // The offset is measured from the picture's middle, so ±0.5 keeps the mask's centre on the
    // picture although its shape may hang over the edge.
    fit.x = std::clamp(handle_finite(fit.x) + handle_finite(dx) / w, -0.5f, 0.5f);
    fit.y = std::clamp(handle_finite(fit.y) + handle_finite(dy) / h, -0.5f, 0.5f);
}

}  // namespace app
