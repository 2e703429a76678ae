/*
 * Tries left, right, then under the area, taking the first that fits across the screen; height
 * isn't checked.
 */
#include "app/pictures/parts_window_place.h"

namespace app {

PartsWindowSpot parts_window_place(const std::optional<PartsArea>& area, float screen_left, float screen_right,
                                   float anchor_x, float anchor_y) {
    constexpr float gap = 8, margin = 4, w = parts_window_width;
    if (!area) return {anchor_x - w - gap, anchor_y + gap};
    // With screen_left 0, x0 = 400 gives 102 and fits; x0 = 300 gives 2, inside the margin.
    if (const float left = area->x0 - gap - w; left >= screen_left + margin) return {left, area->y0};
    if (const float right = area->x1 + gap; right + w <= screen_right - margin) return {right, area->y0};
    return {area->x0, area->y1 + gap};
}

}  // namespace app
