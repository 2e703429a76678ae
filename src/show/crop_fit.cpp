/*
 * Limits crop fractions so that part of the source always remains, then narrows the kept area
 * around its centre to a wanted aspect.
 */
#include "show/crop_fit.h"

#include <algorithm>
#include <cmath>

namespace show {
namespace {

// Tested for finite first, because clamp would let a NaN through.
float side(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

void reduce_pair(float& a, float& b) {
    const float sum = a + b;
    if (!(sum > 0.95f)) return;
    const float excess = sum - 0.95f;
    // Each side gives up its share of the excess: 0.9 and 0.3 exceed by 0.25 and become 0.7125 and
    // 0.2375.
    a -= excess * a / sum;
    b -= excess * b / sum;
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
    if (source_w == 0 || source_h == 0 || !std::isfinite(aspect) || !(aspect > 0)) return normal;
    const float kw = 1.0f - normal.left - normal.right;
    const float kh = 1.0f - normal.top - normal.bottom;
    // A kept area of width w has the aspect when its height is w × L.
    const float l = static_cast<float>(static_cast<double>(source_w) / (static_cast<double>(aspect) * source_h));
    float w = kw, h = kh;
    if (kh >= l * kw) h = l * kw;
    else w = kh / l;
    const float cx = normal.left + kw / 2, cy = normal.top + kh / 2;
    const float left = std::clamp(cx - w / 2, 0.0f, std::max(1.0f - w, 0.0f));
    const float top = std::clamp(cy - h / 2, 0.0f, std::max(1.0f - h, 0.0f));
    // An extreme aspect can leave under 5 % of a side; the normal form widens it again, and that
    // limit wins over the aspect.
    return normal_form({left, 1.0f - left - w, top, 1.0f - top - h});
}

}  // namespace show
