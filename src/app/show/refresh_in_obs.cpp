// A shot's sources sent to OBS again, or once OBS has made the shot.
#include "app/show/show_model.h"

namespace app {

void ShowModel::refresh_shot_in_obs(const ShotId& id) {
    const Shot* shot = shot_by_id(id);
    if (!shot) return;
    if (!shot->item_a && !shot->item_b) {
        refresh_once_created(id);
        return;
    }
    obs_->update_shot_sources(shot_for_obs(*shot), {scene_a, scene_b});
}

}  // namespace app
