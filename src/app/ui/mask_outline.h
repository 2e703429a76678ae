#pragma once
// The outline of a mask shape over a picture on screen: the polygon the editors fill and draw,
// the box editor hit-tests, and the border line follows (pulled inside the edge by half its
// width). The OBS mask pictures are drawn from the same shapes in mask/shape_png.
#include "show_records/geometry.h"

#include <optional>
#include <vector>

namespace app {

struct ScreenPoint {
    float x = 0;
    float y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct MaskOutline {
    std::vector<ScreenPoint> points;  // a closed polygon, in drawing order
    // The smallest rectangle holding every point; min +∞ and max −∞ without points.
    ScreenPoint min, max;
};

// The picture's rectangle on screen, by its edges.
struct EdgeRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// Ellipse 48 points, the rounded rectangles (Rounded, Pill, Circle and None) 52, Heart 51; the
// shape's centre is the picture's centre moved by (x·W, y·H) and every shape but Circle is
// turned by `rotation` degrees clockwise.
MaskOutline mask_outline(show::MaskShape shape, const show::MaskFit& fit, const EdgeRect& picture);

// The 13 points of each rounded corner, for the corners' centres and start angles in order.
void corner_arc_points(std::vector<ScreenPoint>& out, const ScreenPoint (&centres)[4], const float (&starts)[4],
                       float radius);

struct BorderLine {
    std::vector<ScreenPoint> points;  // closed
    float width = 0;
};

// The mask's border: the outline moved inside by half the line's width (min(W, H) × stroke,
// stroke held to 0..0.2), so a line of that width lies inside the edge. None below half a point
// or when fewer than three distinct points are left.
std::optional<BorderLine> mask_border_outline(show::MaskShape shape, const show::MaskFit& fit,
                                              const EdgeRect& picture);

}  // namespace app
