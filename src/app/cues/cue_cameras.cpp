// The cameras of the cue the operator works on: a camera shows in one place per cue.
#include "app/cues/cue_desk.h"

namespace app {

const Cue* CueDesk::current_cue() const {
    const bool building = hooks_->mode() == AppMode::Build;
    if (building && build_cue) return find_cue(*build_cue);
    if (preview_cue()) return find_cue(*preview_cue());
    return nullptr;
}

const Cue* CueDesk::find_cue(const ShotId& id) const {
    for (const auto& rundown : model_->rundowns)
        for (const auto& cue : rundown.cues)
            if (cue.id == id) return &cue;
    return nullptr;
}

std::map<std::string, std::string> CueDesk::cameras_in_current_cue(const ShotId& leaving_out) const {
    std::map<std::string, std::string> cameras;
    const Cue* cue = current_cue();
    if (!cue) return cameras;
    const auto& model = *model_;
    auto note = [&](const std::optional<ShotId>& id) {
        if (!id || *id == leaving_out) return;
        const auto at = model.find_shot(*id);
        if (!at) return;
        const Shot& shot = model.layers[at->first].shots[at->second];
        if (shot.source_type != show::SourceType::Camera || shot.box_wants || shot.source_ref.empty()) return;
        cameras.try_emplace(shot.source_ref, shot.display_name(at->second));
    };
    for (const auto& pick : cue->picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            note(pick.id);
        } else if (const LayoutGroup* group = model.group_by_id(pick.id)) {
            for (const auto& part : group->parts) note(part.shot);
        }
    }
    return cameras;
}

}  // namespace app
