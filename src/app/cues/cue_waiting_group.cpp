// The open cue's layout group while OBS makes its boxes: the cue holds it at once, and lets it
// go, saying so, when OBS refuses one of them.
#include "app/cues/cue_desk.h"
#include "app/show/edited_copies.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

void CueDesk::take_waiting_group(const ShotId& group) {
    const auto at = cue_position(build_cue_);
    if (!build_proper() || !at || !model_->group_by_id(group)) return;
    edit_rundown_copy(*model_, model_->active_rundown(), [&](Rundown& rundown) {
        auto& picks = rundown.cues[*at].picks;
        std::erase_if(picks, [](const CuePick& p) { return p.kind == CuePick::Kind::Group; });
        picks.insert(picks.begin(), CuePick{CuePick::Kind::Group, group});
    });
    waiting_group_ = group;
    edited_cue_ = build_cue_;
    model_->mark_changed();
}

// Once Preview shows the group the cue follows Preview as ever; a box OBS refused leaves the
// group half made, which the cue does not keep.
void CueDesk::settle_waiting_group() {
    if (!waiting_group_) return;
    const auto id = *waiting_group_;
    const LayoutGroup* group = model_->group_by_id(id);
    const auto at = cue_position(build_cue_);
    auto& model = *model_;
    const auto held = [&] {
        const auto& picks = model.rundowns[model.active_rundown()].cues[*at].picks;
        return std::ranges::any_of(picks, [&](const CuePick& p) { return p.kind == CuePick::Kind::Group && p.id == id; });
    };
    if (!group || !at || !held()) {
        waiting_group_.reset();
        return;
    }
    const Shot* refused = nullptr;
    for (const auto& part : group->parts)
        if (const Shot* shot = part.shot ? model.shot_by_id(*part.shot) : nullptr; shot && shot->obs_refusal && !refused)
            refused = shot;
    if (!refused) {
        if (std::ranges::all_of(group->parts, [&](const GroupPart& part) {
                const Shot* shot = part.shot ? model.shot_by_id(*part.shot) : nullptr;
                return !shot || shot->item_a.has_value();
            }))
            waiting_group_.reset();
        return;
    }
    const auto name = model.rundowns[model.active_rundown()].cues[*at].name;
    status(fmt::format("OBS could not make \"{}\" of {} ({}): \"{}\" has no picture yet. Choose its layout again.",
                       refused->name, group->name, *refused->obs_refusal, name));
    edit_rundown_copy(model, model.active_rundown(), [&](Rundown& rundown) {
        std::erase_if(rundown.cues[*at].picks, [&](const CuePick& p) { return p.kind == CuePick::Kind::Group && p.id == id; });
    });
    waiting_group_.reset();
    model.mark_changed();
}

}  // namespace app
