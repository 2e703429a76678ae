// The cue the operator works on, and the cameras that cues already hold: a camera shows in one
// place per cue.
#include "app/cues/cue_desk.h"
#include "app/show/camera_cue_uses.h"

namespace app {

const Cue* CueDesk::current_cue() const {
    const bool building = hooks_->mode() == AppMode::Build;
    if (building && build_cue_) return find_cue(*build_cue_);
    if (preview_cue()) return find_cue(*preview_cue());
    return nullptr;
}

const Cue* CueDesk::find_cue(const ShotId& id) const {
    for (const auto& rundown : model_->rundowns)
        for (const auto& cue : rundown.cues)
            if (cue.id == id) return &cue;
    return nullptr;
}

std::map<std::string, std::string> CueDesk::camera_conflicts(const ShotId& leaving_out) const {
    return app::camera_conflicts(*model_, leaving_out);
}

}  // namespace app
