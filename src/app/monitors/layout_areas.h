#pragma once
// The layout areas drawn over the Preview picture: what the Build selection covers and the plain
// rows staged in Preview, each a box on the canvas (or a chip along the top when it has no
// place), so that a click on one selects its row. The list and the geometry are plain values,
// so the window and the tests agree.
#include "app/show/show_model.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ImDrawList;

namespace app {

struct LayoutAreaBox {
    std::string label;
    std::size_t row = 0;
    std::optional<std::array<float, 4>> rect;  // x0, y0, x1, y1 of the canvas, 0..1
    bool warm = false, mauve = false, as_is = false;
};

// `focused`: the focused layout group, when no group is pinned.
std::vector<LayoutAreaBox> layout_area_boxes(const ShowModel& model, std::optional<ShotId> focused, float canvas_width,
                                             float canvas_height);

// The plain rows with a shot staged in Preview: row order, then non-badge rows first, then by
// ascending priority.
std::vector<std::size_t> plain_layers_in_preview(const ShowModel& model);

struct AreaRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool chip = false;
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
// The boxes on screen over a picture at (x, y) of size w × h; chips in a row along its top.
std::vector<AreaRect> layout_area_rects(const std::vector<LayoutAreaBox>& boxes, float x, float y, float w, float h);
// The box under the point: chips first in list order, then boxes from the last to the first.
std::optional<std::size_t> hovered_layout_area(const std::vector<AreaRect>& rects, float x, float y);

// Draws the areas over the picture rectangle and answers the box clicked in this frame, if any
// (widget id "layout_areas"). Nothing is drawn while the pointer is away from the picture, nor
// at all without `painted` (a tour step is showing): the areas still take the click.
std::optional<std::size_t> draw_layout_areas(ImDrawList* draw, const std::vector<LayoutAreaBox>& boxes, float x,
                                             float y, float w, float h, bool painted = true);

}  // namespace app
