/*
 * Works out where boxes, pans and labels end up after a movement, and turns the tall layout's
 * tiles into a picture plan. The edit functions hold no state: each takes the current value and a
 * movement and returns the new value, and a movement that is not a number falls back to the old
 * value or a limit. The plan is computed in fractions of the frame, and each layer's source window
 * is cut by the same share as its rectangle. Entries follow the order of the tiles and their
 * layers, with the background put in front.
 */
#include "app/ui/portrait_edit.h"
#include "app/ui/portrait_plan.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

float number_or_zero(float v) { return std::isnan(v) ? 0.0f : v; }
// At least `lo`; a value that is not a number takes `lo`.
float raised(float v, float lo) { return std::isnan(v) ? lo : std::max(v, lo); }
// The counterpart of raised: a value that is not a number takes `hi`, where std::min(v, hi) alone
// would hand it back.
float lowered(float v, float hi) { return std::isnan(v) ? hi : std::min(v, hi); }

}  // namespace

// Only the field the tag names is compared, so a leftover `part` or `shot` under another tag makes
// no difference. Two None targets are equal.
bool PortraitTarget::operator==(const PortraitTarget& other) const {
    if (tag != other.tag) return false;
    if (tag == Tag::Part) return part == other.part;
    if (tag == Tag::Shot) return shot == other.shot;
    return true;
}

std::pair<Point2, Point2> tile_on_canvas(const PictureTile& tile, Point2 canvas_min, Point2 canvas_size) {
    const Point2 canvas_max{canvas_min.x + canvas_size.x, canvas_min.y + canvas_size.y};
    Point2 min{canvas_min.x + tile.min.x * canvas_size.x, canvas_min.y + tile.min.y * canvas_size.y};
    Point2 max{canvas_min.x + tile.max.x * canvas_size.x, canvas_min.y + tile.max.y * canvas_size.y};
    // The min corner is held against the top-left edges only and the max corner against the
    // bottom-right ones. With the canvas at 100 and 200 wide, a tile from -0.1 to 0.5 gives 80 to
    // 200, then 100 to 200.
    min = {raised(min.x, canvas_min.x), raised(min.y, canvas_min.y)};
    max = {lowered(max.x, canvas_max.x), lowered(max.y, canvas_max.y)};
    return {min, max};
}

std::pair<Point2, Point2> portrait_move(Point2 min, Point2 max, Point2 d) {
    const Point2 size{max.x - min.x, max.y - min.y};
    auto axis = [](float lo, float extent, float delta) {
        float m = lo + delta;
        const float hi = m + extent;
        // Pushes the box back by as much as it sticks out, so its size stays. A box 0.25 wide at
        // 0.7 moved by 0.1 would end at 1.05, so it lands at 0.75. An infinite or NaN movement
        // ends as NaN here and leaves the old edge.
        m += number_or_zero(std::max(0.0f, -m)) - number_or_zero(std::max(0.0f, hi - 1));
        return std::isnan(m) ? number_or_zero(lo) : m;
    };
    const Point2 m{axis(min.x, size.x, d.x), axis(min.y, size.y, d.y)};
    return {m, {m.x + size.x, m.y + size.y}};
}

std::pair<Point2, Point2> portrait_resize(Point2 min, Point2 max, Point2 d) {
    Point2 m{max.x + d.x, max.y + d.y};
    m = {raised(m.x, min.x + 0.06f), raised(m.y, min.y + 0.03f)};
    // Done after the minimum size so that the frame's edge wins: a box starting at x = 0.97 ends
    // at 1, not at 1.03.
    m = {lowered(m.x, 1), lowered(m.y, 1)};
    return {min, m};
}

Point2 portrait_pan(Point2 pan, Point2 d, Point2 travel) {
    auto axis = [](float p, float delta, float t) {
        // Written as a negated test so that a NaN travel also keeps the pan, and nothing is
        // divided by zero. With a travel of 0.2, a movement of 0.05 changes the pan by 0.25.
        if (!(t > 0.0001f)) return p;
        const float moved = p + delta / t;
        return std::isnan(moved) ? p : std::clamp(moved, -1.0f, 1.0f);
    };
    return {axis(pan.x, d.x, travel.x), axis(pan.y, d.y, travel.y)};
}

Point2 place_label(Point2 min, Point2 size, const std::vector<std::pair<Point2, Point2>>& placed, float canvas_bottom) {
    auto overlaps = [&](const std::pair<Point2, Point2>& other) {
        return min.x < other.first.x + other.second.x && other.first.x < min.x + size.x &&
               min.y < other.first.y + other.second.y && other.first.y < min.y + size.y;
    };
    // A negative height could keep the loop below from ending, so such a box is returned unmoved.
    if (!(size.y >= 0) || std::isnan(min.y)) return min;
    // Bounded: each step moves the box down by at least 2 points.
    for (std::size_t i = 0; i < placed.size();) {
        if (overlaps(placed[i]) && min.y + size.y < canvas_bottom) {
            min.y += size.y + 2;
            // Start over, since the lower position may now overlap a label that was passed
            // earlier.
            i = 0;
        } else {
            ++i;
        }
    }
    return min;
}

// ---- the portrait picture plan (portrait_plan.h) ----

namespace {

constexpr float least_visible = 0.0001f;

// Where `edge` lies between `from` and `to` (0 at from, 1 at to), carried onto the window's span.
float narrowed(float edge, float from, float to, float window_from, float window_to) {
    const float t = (edge - from) / (to - from);
    return window_from + t * (window_to - window_from);
}

}  // namespace

PortraitPlan portrait_plan_from_tiles(const std::vector<PlanTile>& tiles,
                                      const std::function<std::optional<std::string>(std::size_t, const std::string&)>& side_input,
                                      const std::optional<std::string>& background_png) {
    PortraitPlan plan;
    for (const auto& tile : tiles) {
        const float box_l = std::max(tile.box[0], 0.0f), box_t = std::max(tile.box[1], 0.0f);
        const float box_r = std::min(tile.box[2], 1.0f), box_b = std::min(tile.box[3], 1.0f);
        for (const auto& layer : tile.layers) {
            const auto [l, t, r, b] = layer.rect;
            // Skips empty, inverted and NaN rectangles, which also keeps the divisor in `narrowed`
            // above zero.
            if (!(r - l > 0) || !(b - t > 0)) continue;
            const float vl = std::max(l, box_l), vt = std::max(t, box_t);
            const float vr = std::min(r, box_r), vb = std::min(b, box_b);
            if (!(vr - vl > least_visible) || !(vb - vt > least_visible)) continue;
            const auto& w = layer.window;
            PortraitPlanEntry entry;
            entry.source = layer.input;
            if (side_input)
                if (auto renamed = side_input(tile.row, layer.input)) entry.source = std::move(*renamed);
            entry.page_file = tile.scroll_page;
            entry.frame_rect = {vl * obs::portrait_frame_width, vt * obs::portrait_frame_height,
                                (vr - vl) * obs::portrait_frame_width, (vb - vt) * obs::portrait_frame_height};
            // Holds two corners, unlike frame_rect, which holds a corner and a size. A layer from
            // 0 to 1 with a window from 0.2 to 0.6, cut to a box from 0.25 to 0.75, shows 0.3 to
            // 0.5.
            entry.visible_part = {narrowed(vl, l, r, w[0], w[2]), narrowed(vt, t, b, w[1], w[3]),
                                  narrowed(vr, l, r, w[0], w[2]), narrowed(vb, t, b, w[1], w[3])};
            plan.push_back(std::move(entry));
        }
    }
    if (background_png) {
        PortraitPlanEntry background;
        background.source = portrait_background_source;
        background.image_file = *background_png;
        background.frame_rect = {0, 0, obs::portrait_frame_width, obs::portrait_frame_height};
        plan.insert(plan.begin(), std::move(background));
    }
    return plan;
}

}  // namespace app
