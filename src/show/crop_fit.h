#pragma once
// Crop fractions kept sound and cut to a box's shape: every side a number in 0..1, opposite
// sides together at most 0.95 (so at least 5 % of the source always shows), and the kept area
// fitted to an aspect around its centre.
#include "show/geometry.h"

#include <cstdint>

namespace show {

// Sides that are not finite become 0, the rest are held to 0..1; an opposite pair above 0.95 is
// reduced in proportion to exactly 0.95.
CropFraction normal_form(const CropFraction& crop);

// The crop whose kept area has `aspect` (width / height of the box to fill) on a source of
// source_w × source_h: the side that is too long is shortened around the area's centre, and the
// area kept inside the source. The normal form alone for an empty source or an aspect that is
// not a finite number above 0.
CropFraction fit_aspect(const CropFraction& crop, std::uint32_t source_w, std::uint32_t source_h, float aspect);

}  // namespace show
