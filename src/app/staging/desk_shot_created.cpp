// A shot that OBS reports created: the work that waited for its scene items. Its source size is
// asked for when a mask needs it; a shot re-made off air (or for a pinned group's part) goes back
// into Preview; a shot that replaced another in its slot brings its layout groups up to date.
// And the source sizes OBS reports, which the mask pictures are made for.
#include "app/show/group_building.h"
#include "app/show/mask_pictures.h"
#include "app/staging/staging_desk.h"

namespace app {

void StagingDesk::after_shot_created(const ShotId& id) {
    auto& model = *model_;
    if (const Shot* shot = model.shot_by_id(id); shot && shot->item_a && !model.known_source_sizes.contains(id) &&
                                                 shot->mask != show::MaskShape::None && takes_mask(*shot))
        model.obs().set_item_transforms(id, *shot->item_a);

    if (model.restage_when_created.erase(id) > 0)
        if (auto at = model.find_shot(id)) stage_shot(at->first, at->second);

    if (model.slot_changes_when_created.erase(id) > 0) {
        if (hooks_->restage_cue_with_shot(id)) return;
        if (model.pinned_group)
            stage_layout_group(*model.pinned_group);
        else if (!plain_shot_selected(model))
            if (auto focused = focused_layout_group(model, groups)) stage_layout_group(*focused);
    }
}

void StagingDesk::on_source_size(const obs::ui_event::TransformsApplied& sized) {
    if (sized.width == 0 || sized.height == 0) return;
    auto& model = *model_;
    const ShotId id = shot_id_from_event(sized.shot);
    const std::pair size{sized.width, sized.height};
    const auto known = model.known_source_sizes.find(id);
    const bool changed = known == model.known_source_sizes.end() || known->second != size;
    model.known_source_sizes[id] = size;
    const Shot* shot = model.shot_by_id(id);
    if (!changed || !shot || shot->mask == show::MaskShape::None || !takes_mask(*shot)) return;
    // A box held on Program keeps its look there until TAKE: only Preview gets the new masks.
    std::vector<SceneSide> sides{scene_a, scene_b};
    if (model.held_program_looks.contains(id)) sides = {!obs_->program_is_b()};
    model.obs().update_shot_sources(model.shot_for_obs(*shot), std::move(sides));
}

}  // namespace app
