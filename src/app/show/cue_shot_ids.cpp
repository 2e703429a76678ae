/*
 * Flattens a cue into its shots, looking each id up among the layers and expanding a group into
 * its parts. A shot picked both directly and through a group is listed twice.
 */
#include "app/show/cue_shot_ids.h"

#include "app/show/find_box.h"
#include "app/show/show_model.h"

namespace app {

std::vector<CueShotEntry> cue_shot_ids(const ShowModel& model, const Cue& cue) {
    std::vector<CueShotEntry> entries;
    auto add = [&](const ShotId& id) {
        // Boxes are tried first, since find_shot below would report the shot's own source type
        // instead of the wanted one.
        if (auto box = find_box_by_id(model.layers, id)) {
            entries.push_back({std::move(box->name), box->layer, box->index, box->wants, true});
            return;
        }
        const auto at = model.find_shot(id);
        if (!at) return;
        const Shot& shot = model.layers[at->first].shots[at->second];
        entries.push_back({shot.name, at->first, at->second, shot.source_type, false});
    };
    for (const auto& pick : cue.picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            add(pick.id);
        } else if (const LayoutGroup* group = model.group_by_id(pick.id)) {
            for (const auto& part : group->parts)
                if (part.shot) add(*part.shot);
        }
    }
    return entries;
}

}  // namespace app
