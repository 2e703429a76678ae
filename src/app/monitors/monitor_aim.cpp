/*
 * Works with one rule for a zoomed picture: at zoom z around centre c it shows a side of 1/z that
 * starts at c * (1 - 1/z), on each axis alike.
 */
#include "app/monitors/monitor_aim.h"

#include <algorithm>

namespace app {

std::array<float, 2> point_in_shot(std::array<float, 2> point, NormRect placement, float zoom,
                                   std::array<float, 2> centre) {
    const float px = (point[0] - placement.x) / std::max(placement.w, 0.0001f);
    const float py = (point[1] - placement.y) / std::max(placement.h, 0.0001f);
    return {px / zoom + centre[0] * (1 - 1 / zoom), py / zoom + centre[1] * (1 - 1 / zoom)};
}

Reframe preview_reframe(std::array<float, 2> in_shot, float zoom) {
    Reframe out;
    out.zoom = std::clamp(zoom, 1.5f, 2.0f);
    const float lim = 1 - 1 / out.zoom;
    for (int axis = 0; axis < 2; ++axis) {
        // For 0.8 at zoom 1.5 the wanted origin 0.467 is held to 0.333, so the centre becomes 1.
        const float origin = std::clamp(in_shot[axis] - (1 / out.zoom) / 2, 0.0f, std::max(lim, 0.0f));
        out.centre[axis] = lim > 0 ? origin / lim : 0.5f;
    }
    return out;
}

LiveView program_live_view(std::array<float, 2> in_camera, float zoom, std::array<float, 2> centre) {
    LiveView view;
    // The view magnifies by 2 / zoom within limits: zoom 1.6 gives 1.25 and a side of 0.8.
    view.size = 1 / std::clamp(2 / zoom, 1.25f, 1.5f);
    for (int axis = 0; axis < 2; ++axis) {
        const float origin = in_camera[axis] - view.size * (centre[axis] * (1 - 1 / zoom) + 0.5f / zoom);
        view.origin[axis] = std::clamp(origin, 0.0f, 1 - view.size);
    }
    return view;
}

}  // namespace app
