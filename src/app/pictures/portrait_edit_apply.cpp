/*
 * Writes the place, gap and pan of a tall-picture edit into the show's shots and group parts. The
 * caller gets the group id from build_layout_group and passes it to apply_portrait_edit, which
 * runs each value present through with_target. That helper resolves the target and hands all three
 * portrait fields to a small lambda, which sets the one it is about.
 */
#include "app/pictures/portrait_edit_apply.h"
#include "app/show/edited_copies.h"

namespace app {
namespace {

// Calls `change` with the target's portrait fields, shot or part, when it is found.
template <typename Change>
void with_target(ShowModel& show, const std::optional<ShotId>& group, const PortraitTarget& target, Change change) {
    if (target.tag == PortraitTarget::Tag::Shot) {
        edit_shot_copy(show, target.shot, [&](Shot& shot) { change(shot.portrait, shot.portrait_gap, shot.portrait_pan); });
    } else if (target.tag == PortraitTarget::Tag::Part && group) {
        // The part is searched for inside the callback because the pointer must lead into the
        // group being edited there.
        edit_group_copy(show, *group, [&](LayoutGroup& edited) {
            if (auto* part = build_group_part(edited, target.part)) change(part->portrait, part->portrait_gap, part->portrait_pan);
        });
    }
}

}  // namespace

std::optional<ShotId> build_layout_group(const ShowModel& show, const GroupStagingState& groups) {
    if (show.pinned_group()) return show.pinned_group();
    if (plain_shot_selected(show)) return std::nullopt;
    return focused_layout_group(show, groups);
}

// The pointer leads into group.parts, so it holds only until that vector is changed.
GroupPart* build_group_part(LayoutGroup& group, const show::LayoutPart& part) {
    for (auto& p : group.parts)
        if (p.part == part) return &p;
    return nullptr;
}

bool apply_portrait_edit(ShowModel& show, const std::optional<ShotId>& group, const PortraitEdit& edit) {
    if (edit.place) {
        const auto& place = *edit.place;
        std::optional<show::Placement> portrait;
        // Kind 0 leaves the placement empty, which clears the target's own place. Otherwise the
        // corners become origin and size: (0.1, 0.2) to (0.6, 0.5) is stored as 0.1, 0.2, 0.5,
        // 0.3.
        if (place.kind != 0)
            portrait = show::Placement{show::Placement::Custom{place.min.x, place.min.y, place.max.x - place.min.x,
                                                               place.max.y - place.min.y}};
        with_target(show, group, place.target, [&](auto& p, auto&, auto&) { p = portrait; });
    }
    if (edit.gap)
        with_target(show, group, edit.gap->first, [&](auto&, auto& gap, auto&) { gap = edit.gap->second; });
    if (edit.pan)
        with_target(show, group, edit.pan->first, [&](auto&, auto&, auto& pan) {
            pan = {edit.pan->second.x, edit.pan->second.y};
        });
    return edit.place || edit.gap || edit.pan;
}

}  // namespace app
