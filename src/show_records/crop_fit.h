#pragma once
// Crop fractions kept sound and cut to a box's shape: every side a number in 0..1, opposite
// sides together at most 0.95 (so at least 5 % of the source always shows), the kept area
// moved inside the source, fitted to an aspect around its centre, or re-fitted after one of
// the editor's eight crop handles was dragged. Pure arithmetic on four floats.
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace show {

// Sides that are not finite become 0, the rest are held to 0..1; an opposite pair above 0.95 is
// reduced in proportion to exactly 0.95.
CropFraction normal_form(const CropFraction& crop);

// The crop whose kept area has `aspect` (width / height of the box to fill) on a source of
// source_w × source_h: the side that is too long is shortened around the area's centre, and the
// area kept inside the source. The normal form alone for an empty source or an aspect that is
// not a finite number above 0.
CropFraction fit_aspect(const CropFraction& crop, std::uint32_t source_w, std::uint32_t source_h, float aspect);

// The kept area moved by (dx, dy) fractions of the source, no further than the source's edges;
// its size stays.
CropFraction shift(const CropFraction& crop, float dx, float dy);

// Which crop handle was dragged; the box editor names them "cl", "cr", "ct", "cb", "clt",
// "crt", "clb" and "crb" in this order.
enum class CropHandle : std::uint8_t { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

std::optional<CropHandle> crop_handle_from_id(std::string_view id);
std::string_view crop_handle_id(CropHandle handle);
// "Left" … "BottomRight".
std::optional<CropHandle> crop_handle_from_name(std::string_view name);

// The crop a handle drag produced, given `aspect` again: the dragged dimension leads (the height
// for Top and Bottom, the width otherwise), at least 0.05 of the source on each axis where the
// aspect allows, anchored on the side opposite the handle and centred on the other axis.
CropFraction drag_handle(const CropFraction& crop, CropHandle handle, std::uint32_t source_w, std::uint32_t source_h,
                         float aspect);

}  // namespace show
