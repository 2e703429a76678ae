#pragma once
// A shot's mask as pictures: the shape that OBS's mask filter cuts the picture with, the pair of
// pictures that draw its outline line, and the in-memory coverage the band renderer masks
// with. Every shape is measured by one signed-distance routine, so the OBS masks and the bands
// agree to the pixel. Files go to "generated_masks" in Korvane's data folder, named after every
// value that shapes them; an existing file of that name is reused.
#include "show_records/geometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mask {

// The shape placed in pixels.
struct MaskGeometry {
    float cx = 0, cy = 0;        // centre
    float cos = 1, sin = 0;      // of the rotation
    float hx = 0.5f, hy = 0.5f;  // half extents
    float r = 0.5f;              // min(hx, hy)
    float k = 0;                 // corner radius of Rounded as a share of r
    show::MaskShape shape = show::MaskShape::None;
};

// The shape of `fit` over a reference rectangle in pixels (left, top, width, height).
MaskGeometry place_shape(show::MaskShape shape, const show::MaskFit& fit, float left, float top, float width,
                         float height);

// Signed distance in pixels from (px, py) to the shape's edge, negative inside.
float shape_distance(const MaskGeometry& geometry, float px, float py);

// The mask over the visible part of a source: that part in shares of the source, the size of
// the mask pictures (at most 1920 wide) and the key text their names carry.
struct SourceMask {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    std::uint32_t width = 0, height = 0;
    std::string key;
};
SourceMask mask_geometry(std::uint32_t source_w, std::uint32_t source_h, const show::Crop& crop,
                         const show::MaskFit& fit);

// 8-bit coverage of the shape over the area `rect` (shares of a frame of frame_w × frame_h) at
// max(width, 1) × max(height, 1) pixels, pulled inside by the outline's width.
std::vector<std::uint8_t> render_alpha(show::MaskShape shape, const show::NormRect& rect, const show::MaskFit& fit,
                                       std::uint32_t width, std::uint32_t height, float frame_w, float frame_h);

// The white shape picture of a source's mask; none for MaskShape::None, an empty source or a
// file that can't be written.
std::optional<std::filesystem::path> shape_png_in(const std::filesystem::path& folder, show::MaskShape shape,
                                                  std::uint32_t source_w, std::uint32_t source_h,
                                                  const show::Crop& crop, const show::MaskFit& fit);
std::optional<std::filesystem::path> shape_png(show::MaskShape shape, std::uint32_t source_w, std::uint32_t source_h,
                                               const show::Crop& crop, const show::MaskFit& fit);

// The outline pair (under, over): the picture is multiplied by "under" and "over" is added.
// None as for the shape, and also when the outline is narrower than half a pixel.
using LinePictures = std::pair<std::filesystem::path, std::filesystem::path>;
std::optional<LinePictures> line_png_in(const std::filesystem::path& folder, show::MaskShape shape,
                                        std::uint32_t source_w, std::uint32_t source_h, const show::Crop& crop,
                                        const show::MaskFit& fit);
std::optional<LinePictures> line_png(show::MaskShape shape, std::uint32_t source_w, std::uint32_t source_h,
                                     const show::Crop& crop, const show::MaskFit& fit);

// 25 points along one lobe of the heart, for the editors' outline: the arc around
// (centre_x, 0.75) from `start` to `end` (radians) in the heart units of shape_distance (y
// pointing down), times `scale`. The lobes are centre_x -0.25 from 45° to 225° and 0.25 from
// -45° to 135°, radius 0.35355338.
struct HeartPoint {
    float x = 0, y = 0;
};
std::vector<HeartPoint> heart_arc_points(float centre_x, float start, float end, float radius, float scale);

// The lower-cased name of a shape as file names write it ("rounded", "heart", …).
std::string_view shape_file_name(show::MaskShape shape);

}  // namespace mask
