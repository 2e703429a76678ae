/*
 * Turns a mask shape and its fit into a closed polygon in screen coordinates, and derives from it
 * the centre line of the border. mask_outline builds the points round the origin, then turns them
 * and moves them into the picture. mask_border_outline takes that polygon, drops near-duplicates
 * and shifts each corner inward. Fit values that are not numbers are replaced before they are
 * used.
 */
#include "app/ui/mask_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace app {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Clamped into lo..hi; a value that is not a number counts as lo.
float held(float value, float lo, float hi) { return std::isnan(value) ? lo : std::clamp(value, lo, hi); }
float finite_or_zero(float value) { return std::isfinite(value) ? value : 0.0f; }

// Starts at the bottom tip, then runs over the right lobe, the notch and the left lobe, each lobe
// a half circle. The scale k makes the heart 2r wide: for r = 100, k is about 165.7 and the heart
// spans −100 to 100 across and about −91.4 to 91.4 down.
void heart_points(std::vector<ScreenPoint>& out, float r) {
    constexpr float tip = 0.5517767f;
    constexpr float q = 0.35355338f;  // √2 / 4
    const float k = 2 * r / 1.2071068f;
    out.push_back({0, tip * k});
    for (float lobe_x : {0.25f, -0.25f}) {
        const float start = lobe_x > 0 ? -pi / 4 : pi / 4;
        for (int i = 0; i < 25; ++i) {
            const float c = start + pi * static_cast<float>(i) / 24;
            out.push_back({(lobe_x + q * std::cos(c)) * k, (tip - (0.75f + q * std::sin(c))) * k});
        }
    }
}

}  // namespace

void corner_arc_points(std::vector<ScreenPoint>& out, const ScreenPoint (&centres)[4], const float (&starts)[4],
                       float radius) {
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the quarter turn are included, 13 points a corner; the straight sides arise
        // between one corner's last point and the next one's first.
        for (int k = 0; k <= 12; ++k) {
            const float b = starts[corner] + static_cast<float>(k) * (pi / 2) / 12;
            out.push_back({centres[corner].x + radius * std::cos(b), centres[corner].y + radius * std::sin(b)});
        }
    }
}

MaskOutline mask_outline(show::MaskShape shape, const show::MaskFit& fit, const EdgeRect& picture) {
    const float w = picture.width(), h = picture.height();
    const float s = held(fit.size, 0.02f, 1.0f);
    float hx = std::max(s * w / 2, 0.5f), hy = std::max(s * h / 2, 0.5f);
    const float r = std::min(hx, hy);

    MaskOutline outline;
    outline.points.reserve(52);
    if (shape == show::MaskShape::Ellipse) {
        for (int k = 0; k < 48; ++k) {
            const float a = 2 * pi * static_cast<float>(k) / 48;
            outline.points.push_back({hx * std::cos(a), hy * std::sin(a)});
        }
    } else if (shape == show::MaskShape::Heart) {
        heart_points(outline.points, r);
    } else {
        // The corner radius, which is the full r unless the shape is Rounded. A 200 × 100 picture
        // at size 1 has r = 50; with corner 0.4, t is 20 and the arc centres sit at ±80, ±30.
        float t = r;
        if (shape == show::MaskShape::Rounded) t = r * held(fit.corner, 0.0f, 1.0f);
        if (shape == show::MaskShape::Circle) hx = hy = r;
        const ScreenPoint centres[4] = {{hx - t, hy - t}, {t - hx, hy - t}, {t - hx, t - hy}, {hx - t, t - hy}};
        const float starts[4] = {0, pi / 2, pi, 3 * pi / 2};
        corner_arc_points(outline.points, centres, starts, t);
    }

    const float cx = picture.left + w / 2 + finite_or_zero(fit.x) * w;
    const float cy = picture.top + h / 2 + finite_or_zero(fit.y) * h;
    // Degrees to radians. With y down, a positive angle turns clockwise.
    const float angle = shape == show::MaskShape::Circle ? 0.0f : finite_or_zero(fit.rotation) * 0.017453292f;
    const float cos_a = std::cos(angle), sin_a = std::sin(angle);
    constexpr float big = std::numeric_limits<float>::infinity();
    outline.min = {big, big};
    outline.max = {-big, -big};
    for (auto& p : outline.points) {
        p = {p.x * cos_a - p.y * sin_a + cx, p.x * sin_a + p.y * cos_a + cy};
        outline.min = {std::min(outline.min.x, p.x), std::min(outline.min.y, p.y)};
        outline.max = {std::max(outline.max.x, p.x), std::max(outline.max.y, p.y)};
    }
    return outline;
}

std::optional<BorderLine> mask_border_outline(show::MaskShape shape, const show::MaskFit& fit,
                                              const EdgeRect& picture) {
    const float width = std::min(picture.width(), picture.height()) * held(fit.stroke, 0.0f, 0.2f);
    // A border thinner than half a pixel is left out; the form of the test also rejects NaN.
    if (!(width >= 0.5f)) return std::nullopt;

    // Points closer than 0.01 to the last kept one are dropped, then those at the end that
    // close onto the first.
    auto near = [](ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.01f; };
    std::vector<ScreenPoint> points;
    // Repeated points, such as the 13 that coincide at each corner when the radius is 0, would
    // make edges without a direction.
    for (const auto& p : mask_outline(shape, fit, picture).points)
        if (points.empty() || !near(points.back(), p)) points.push_back(p);
    while (points.size() > 1 && near(points.back(), points.front())) points.pop_back();
    if (points.size() < 3) return std::nullopt;

    // Twice the signed area by the shoelace sum; only its sign is used, to tell which side is
    // inside.
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float orientation = area > 0 ? 1.0f : -1.0f;

    // Each edge's inward normal: with a positive signed area (clockwise on screen, y down) the
    // inside lies to the right of the direction of travel.
    auto inward = [&](ScreenPoint a, ScreenPoint b) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len = std::hypot(dx, dy);
        if (!(len > 0)) return ScreenPoint{0, 0};
        return ScreenPoint{-dy / len * orientation, dx / len * orientation};
    };
    BorderLine line;
    line.width = width;
    line.points.reserve(points.size());
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& prev = points[(i + n - 1) % n];
        const auto& here = points[i];
        const auto& next = points[(i + 1) % n];
        const ScreenPoint n1 = inward(prev, here), n2 = inward(here, next);
        ScreenPoint bisector{n1.x + n2.x, n1.y + n2.y};
        const float len = std::hypot(bisector.x, bisector.y);
        // Opposite normals cancel out, and the bisector then falls back to the next edge's normal.
        bisector = len > 0 ? ScreenPoint{bisector.x / len, bisector.y / len} : n2;
        // Moving by half the width over the cosine keeps the line half a width from both edges: at
        // a right angle with width 10, 5 / 0.707 is about 7.07. The floor of 0.3 limits the move
        // at sharp corners to about 1.67 widths.
        const float cosine = std::max(bisector.x * n1.x + bisector.y * n1.y, 0.3f);
        const float distance = width / 2 / cosine;
        line.points.push_back({here.x + bisector.x * distance, here.y + bisector.y * distance});
    }
    return line;
}

}  // namespace app
