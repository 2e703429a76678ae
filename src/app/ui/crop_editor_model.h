#pragma once
// The arithmetic of the picture crop editor, in source pixels: a corner handle or the kept
// region dragged, and the Zoom slider. At least one pixel is kept across and down after every
// drag; with Keep aspect on the width leads and the height follows within the source.
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

struct SourceSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool known() const { return width > 0 && height > 0; }
};

// The four corner handles of the kept region, in the order they are drawn.
enum class CropCorner : std::uint8_t { LeftTop, RightTop, LeftBottom, RightBottom };
std::string_view crop_corner_id(CropCorner corner);  // "lt", "rt", "lb", "rb"
std::optional<CropCorner> crop_corner_from_id(std::string_view id);

struct AspectLock {
    bool on = false;
    float aspect = 16.0f / 9.0f;
};

// The crop after a corner was dragged by (dx, dy) source pixels.
show::Crop drag_crop_corner(const show::Crop& crop, CropCorner corner, float dx, float dy, SourceSize source,
                            const AspectLock& lock);
// The crop after the kept region was dragged by (dx, dy) source pixels: same size, inside the source.
show::Crop drag_crop_region(const show::Crop& crop, float dx, float dy, SourceSize source);

// The Zoom slider's range over the kept width: min(max(0.05·W, 4), W) .. W.
struct ZoomRange {
    float min = 0;
    float max = 0;
};
ZoomRange crop_zoom_range(SourceSize source);
// The kept width: max(W − left − right, 1).
float kept_width(const show::Crop& crop, SourceSize source);
// The crop with the kept width `width` around the kept region's centre.
show::Crop zoom_crop(const show::Crop& crop, float width, SourceSize source, const AspectLock& lock);

bool crop_is_empty(const show::Crop& crop);

}  // namespace app
