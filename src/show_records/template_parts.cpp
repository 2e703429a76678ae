/*
 * Merges a template into a group in place, one template part at a time, adding the roles the group
 * lacks.
 */
#include "show_records/template_parts.h"

#include <algorithm>

namespace layout_shot {

void apply_template_parts(const std::vector<show::TemplatePart>& parts, app::LayoutGroup& group) {
    for (const auto& from : parts) {
        // A role named twice in the template finds the same group part again, so the later entry
        // wins.
        auto to = std::find_if(group.parts.begin(), group.parts.end(),
                               [&](const app::GroupPart& p) { return p.part == from.part; });
        if (to == group.parts.end()) {
            app::GroupPart fresh;
            fresh.part = from.part;
            group.parts.push_back(std::move(fresh));
            // push_back may move the vector's storage, so the iterator is taken afresh.
            to = std::prev(group.parts.end());
        }
        to->placement = from.placement;
        to->portrait = from.portrait;
        to->portrait_crop = from.portrait_crop;
        to->in_portrait = from.in_portrait;
        to->portrait_gap = from.portrait_gap;
        to->portrait_pan = from.portrait_pan;
    }
}

}  // namespace layout_shot
