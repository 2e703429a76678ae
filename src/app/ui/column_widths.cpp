/*
 * Splits the window's width into side, centre and strip columns, and turns a drag of the side
 * column's edge back into a stored fraction. Both paths take their limits from side_bounds, so a
 * drag can't store a width the layout would refuse. Unusable widths become 0 before any
 * arithmetic.
 */
#include "app/ui/column_widths.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

float sane(float value) { return std::isfinite(value) && value > 0 ? value : 0.0f; }

// The centre's least width, and the side column's least and greatest: the greatest leaves the
// centre its least and the strip column 536 points.
struct SideBounds {
    float centre_min = 0, side_min = 0, side_max = 0;
};

SideBounds side_bounds(const ColumnInputs& in, float r) {
    SideBounds out;
    out.side_min = in.side_fraction > 0 ? 240.0f : 280.0f;
    out.centre_min = std::max(sane(in.centre_minimum), 340.0f);
    if (in.show_mode && in.live_guests_up)
        out.centre_min = std::max(out.centre_min,
                                  std::min(370.0f, std::max(220.0f, sane(in.live_guests_width) + 8)) + 232 + 24);
    // In a narrow window the remainder can fall below side_min; the max keeps the bounds ordered,
    // which std::clamp requires.
    out.side_max = std::max(out.side_min, r - out.centre_min - 536);
    return out;
}

}  // namespace

ColumnLayout column_widths(const ColumnInputs& in) {
    ColumnLayout out;
    const float r = sane(in.width - 16);
    out.usable = r;
    const auto bounds = side_bounds(in, r);
    const float fraction = std::isfinite(in.side_fraction) ? in.side_fraction : 0.0f;
    out.side = std::clamp(fraction * r, bounds.side_min, bounds.side_max);
    const float centre0 = std::max(bounds.centre_min, r - out.side - 536);

    const bool strip_wanted = in.build_view ? in.audio_expanded : true;
    if (!strip_wanted) {
        out.strip = 520;
        out.side_docked = r - 520 + 0.5f >= out.side + 8;
        out.centre = centre0;
        const float k = out.side_docked ? out.side + 8 : 0;
        out.centre_shown = true;
        // With r 1600 and side 300 the centre is 764, and 308 + 8 + 764 + 520 + 16 gives 1616, the
        // window's width again.
        out.extent = k + 8 + out.centre + 520 + 16;
        return out;
    }
    const float f = in.build_view ? std::max(r, 520.0f) : std::max(r - 328, 520.0f);
    const float m = in.build_view ? f : std::min(r - 652, f);
    const bool extra_wanted = in.build_view || in.filters_open;
    const float n = static_cast<float>(in.channels);
    // Four channels take 352 + 24 = 376. Zero is handled apart because the gap term would give -8.
    const float strips = in.channels == 0 ? 0.0f : 88 * n + 8 * (n - 1);
    const float extra = extra_wanted && m >= strips + 184 + strip_extra_width + 36 ? strip_extra_width : 0.0f;
    out.extra_shown = extra > 0;
    // f is at least 520, so the strip ends up between 520 and f whatever width was stored.
    out.strip = std::min(f, std::max(520.0f, std::max(sane(in.strip_stored) + 28, strips + 184 + extra + 36)));
    out.side_docked = in.build_view && r - out.strip + 0.5f >= out.side + 8;
    const float k = out.side_docked ? out.side + 8 : 0;
    out.centre = std::max(r - out.strip - k - 8, 0.0f);
    if (out.centre >= 320) {
        out.centre_shown = true;
        out.extent = k + 8 + out.centre + out.strip + 16;
    } else {
        out.centre_shown = false;
        // Without a centre, the strip takes over the room left beside the side column.
        out.strip = std::max(out.strip, r - k);
        out.extent = k + out.strip + 16;
    }
    return out;
}

float dragged_side_fraction(const ColumnInputs& in, float drag) {
    const float r = sane(in.width - 16);
    if (!(r > 0) || !std::isfinite(drag)) return in.side_fraction;
    const float side = column_widths(in).side;
    ColumnInputs set = in;
    set.side_fraction = 1;  // a set fraction's bounds
    const auto bounds = side_bounds(set, r);
    // Dragging right narrows the column: r 1600, side 300 and drag 20 give 280 / 1600 = 0.175.
    return std::clamp(side - drag, bounds.side_min, bounds.side_max) / r;
}

}  // namespace app
