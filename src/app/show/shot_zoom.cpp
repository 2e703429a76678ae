/*
 * Sets one shot's zoom and centre for a single scene: the clamped values are compared with the
 * stored ones, written to a copy of the shot, stored through update_shot and then sent to OBS.
 */
#include "app/show/shot_zoom.h"

#include <algorithm>
#include <cmath>

namespace app {

void set_shot_zoom(ShowModel& model, const ShotId& id, SceneSide side, float zoom, std::array<float, 2> centre) {
    if (model.layers.empty()) return;
    zoom = std::clamp(zoom, 1.0f, 2.0f);
    const show::Pair wanted{std::clamp(centre[0], 0.0f, 1.0f), std::clamp(centre[1], 0.0f, 1.0f)};
    const auto at = model.find_shot(id);
    if (!at) return;
    Shot edited = model.layers[at->first].shots[at->second];
    Shot* shot = &edited;
    const std::size_t i = side ? 1 : 0;
    const auto near = [](float a, float b) { return std::abs(a - b) < 0.001f; };
    // Comparing after the clamp means asking for 2.5 on a shot already at 2.0 with the same centre
    // sends nothing.
    if (near(shot->zoom[i], zoom) && near(shot->zoom_centre[i][0], wanted[0]) && near(shot->zoom_centre[i][1], wanted[1]))
        return;
    shot->zoom[i] = zoom;
    shot->zoom_centre[i] = wanted;
    model.update_shot(at->first, at->second, edited);
    model.obs().apply_shot_look(model.shot_for_obs(*shot), {side}, std::nullopt,
                                model.services().shot_uses_shared_view(*shot));
}

}  // namespace app
