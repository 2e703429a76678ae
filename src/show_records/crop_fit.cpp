/*
 * Normalises crop fractions and refits them to a box's aspect. The public operations that take a
 * crop pass it through normal_form first, so the later arithmetic can count on finite sides and a
 * kept area of about 0.05 or more on each axis. fit_aspect and drag_handle then choose a new kept
 * size and leave it to kept_area to move it inside the source and turn it back into four sides.
 */
#include "show_records/crop_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace show {
namespace {

// Infinity becomes 0 like NaN, not 1: a side that makes no sense crops nothing.
float side(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void reduce_pair(float& a, float& b) {
    const float sum = a + b;
    if (!(sum > 0.95f)) return;
    // Sum and excess are fixed before either side changes, so both shrink by the same ratio: 1.0
    // and 0.9 become 0.5 and 0.45.
    const float excess = sum - 0.95f;
    a -= excess * a / sum;
    b -= excess * b / sum;
}

// Guards the divisions in height_per_width and by its result; call it before either.
bool has_aspect(std::uint32_t source_w, std::uint32_t source_h, float aspect) {
    return source_w != 0 && source_h != 0 && std::isfinite(aspect) && aspect > 0;
}

// A kept area of width w has the aspect when its height is w × L.
float height_per_width(std::uint32_t source_w, std::uint32_t source_h, float aspect) {
    // For a 1920 × 1080 source and a square box this is 1.78: a kept area of full height is then 1
    // / 1.78 = 0.5625 wide.
    return static_cast<float>(static_cast<double>(source_w) / (static_cast<double>(aspect) * source_h));
}

// A kept area of w × h with its top-left corner at (left, top), moved inside the source.
CropFraction kept_area(float left, float top, float w, float h) {
    // Position gives way, size does not. The closing normal_form does widen an area narrower than
    // 0.05, though, and the aspect is then no longer exact.
    left = std::clamp(left, 0.0f, std::max(1.0f - w, 0.0f));
    top = std::clamp(top, 0.0f, std::max(1.0f - h, 0.0f));
    return normal_form({left, 1.0f - left - w, top, 1.0f - top - h});
}

// Both tables follow the order of CropHandle: handle_in casts an index to the enum and
// crop_handle_id indexes by it. Reordering one without the others would swap handles.
constexpr std::array<std::string_view, 8> handle_ids{"cl", "cr", "ct", "cb", "clt", "crt", "clb", "crb"};
constexpr std::array<std::string_view, 8> handle_names{"Left",    "Right",    "Top",        "Bottom",
                                                       "TopLeft", "TopRight", "BottomLeft", "BottomRight"};

std::optional<CropHandle> handle_in(const std::array<std::string_view, 8>& names, std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<CropHandle>(i);
    return std::nullopt;
}

}  // namespace

CropFraction normal_form(const CropFraction& crop) {
    CropFraction out{side(crop.left), side(crop.right), side(crop.top), side(crop.bottom)};
    reduce_pair(out.left, out.right);
    reduce_pair(out.top, out.bottom);
    return out;
}

CropFraction fit_aspect(const CropFraction& crop, std::uint32_t source_w, std::uint32_t source_h, float aspect) {
    const auto normal = normal_form(crop);
    if (!has_aspect(source_w, source_h, aspect)) return normal;
    const float kw = 1.0f - normal.left - normal.right;
    const float kh = 1.0f - normal.top - normal.bottom;
    const float l = height_per_width(source_w, source_h, aspect);
    float w = kw, h = kh;
    // Only the side that is too long shrinks. The full source with L 1.78 keeps its height and
    // narrows to 0.5625, leaving 0.21875 cropped on each side.
    if (kh >= l * kw) h = l * kw;
    else w = kh / l;
    const float cx = normal.left + kw / 2, cy = normal.top + kh / 2;
    return kept_area(cx - w / 2, cy - h / 2, w, h);
}

CropFraction shift(const CropFraction& crop, float dx, float dy) {
    auto out = normal_form(crop);
    // A change that is not a number moves nothing.
    dx = std::isnan(dx) ? 0.0f : std::clamp(dx, -out.left, out.right);
    dy = std::isnan(dy) ? 0.0f : std::clamp(dy, -out.top, out.bottom);
    return {out.left + dx, out.right - dx, out.top + dy, out.bottom - dy};
}

std::optional<CropHandle> crop_handle_from_id(std::string_view id) { return handle_in(handle_ids, id); }
std::optional<CropHandle> crop_handle_from_name(std::string_view name) { return handle_in(handle_names, name); }
std::string_view crop_handle_id(CropHandle handle) { return handle_ids[static_cast<std::size_t>(handle)]; }

CropFraction drag_handle(const CropFraction& crop, CropHandle handle, std::uint32_t source_w, std::uint32_t source_h,
                         float aspect) {
    const auto normal = normal_form(crop);
    if (!has_aspect(source_w, source_h, aspect)) return normal;
    const float kw = 1.0f - normal.left - normal.right;
    const float kh = 1.0f - normal.top - normal.bottom;
    const float l = height_per_width(source_w, source_h, aspect);
    const bool vertical = handle == CropHandle::Top || handle == CropHandle::Bottom;
    float w = vertical ? kh / l : kw;
    float h = vertical ? kh : kw * l;
    // The minimums come before the caps, so the caps win when the two conflict: with L 30, a width
    // of 0.05 asks for a height of 1.5 and ends as 0.033 × 1.
    if (w < 0.05f) w = 0.05f, h = 0.05f * l;
    if (h < 0.05f) h = 0.05f, w = 0.05f / l;
    if (w > 1.0f) w = 1.0f, h = l;
    if (h > 1.0f) h = 1.0f, w = 1.0f / l;

    float left = normal.left, top = normal.top;
    switch (handle) {
        case CropHandle::Left:
        case CropHandle::TopLeft:
        // Subtracting the new width from the right edge holds that edge still while the left one
        // moves.
        case CropHandle::BottomLeft: left = 1.0f - normal.right - w; break;
        case CropHandle::Top:
        case CropHandle::Bottom: left = normal.left + (kw - w) / 2; break;
        default: break;  // the right-hand handles keep the left edge
    }
    switch (handle) {
        case CropHandle::Top:
        case CropHandle::TopLeft:
        case CropHandle::TopRight: top = 1.0f - normal.bottom - h; break;
        case CropHandle::Left:
        case CropHandle::Right: top = normal.top + (kh - h) / 2; break;
        default: break;  // the bottom handles keep the top edge
    }
    // An area that has outgrown the room beside its anchored edge is slid back inside here, and
    // that edge then moves after all.
    return kept_area(left, top, w, h);
}

}  // namespace show
