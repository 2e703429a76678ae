/*
 * Finds the shot a picture is meant for, edits it, and works out its box and whether it takes a
 * picture file. The other functions all go through picture_target_shot, so a target that is gone
 * is noticed on each call. Nothing is kept between calls; the show is the only state.
 */
#include "app/library/picture_work.h"

#include "app/show/edited_copies.h"

#include <algorithm>
#include <cmath>

namespace app {

const Shot* picture_target_shot(const ShowModel& show, const FileTarget& target) {
    if (target.kind == FileTarget::Kind::Draft && show.shot_draft()) return &show.shot_draft()->shot;
    // The row is checked first because the second test indexes with it: with 3 rows, row 3 stops
    // here and gives none.
    if (target.kind == FileTarget::Kind::Shot && target.row < show.layers.size() &&
        target.shot < show.layers[target.row].shots.size())
        return &show.layers[target.row].shots[target.shot];
    return nullptr;
}

const Shot* edit_picture_target(ShowModel& show, const FileTarget& target, const std::function<void(Shot&)>& edit) {
    const Shot* shot = picture_target_shot(show, target);
    if (!shot) return nullptr;
    if (target.kind == FileTarget::Kind::Draft) {
        edit_draft_copy(show, [&](ShotDraft& draft) { edit(draft.shot); });  // the draft is not the show's content yet
        return picture_target_shot(show, target);
    }
    // A copy through the model's own operation, so the revision and the unsaved check see it.
    edit_shot_copy(show, target.row, target.shot, edit);
    // Looked up again after the edit, since the pointer from before it may no longer be the shot
    // in the show.
    return picture_target_shot(show, target);
}

std::pair<std::uint32_t, std::uint32_t> picture_target_box(const ShowModel& show, const FileTarget& target) {
    const std::pair<std::uint32_t, std::uint32_t> fallback{1920, 1080};
    const Shot* shot = picture_target_shot(show, target);
    if (!shot) return fallback;
    show::Placement placement = shot->placement;
    if (target.kind == FileTarget::Kind::Draft && shot->source_type == show::SourceType::LowerThird) {
        const auto row = show.shot_draft()->row;
        placement = row < show.layers.size() && show.layers[row].default_placement
                        ? *show.layers[row].default_placement
                        : show::Placement{show::Placement::LowerThird{}};
    }
    const auto canvas = show.obs().canvas_size();
    // Written as "not greater than zero" so that a NaN size also takes the fallback.
    if (!(canvas.width > 0) || !(canvas.height > 0)) return fallback;
    const auto box = show::anchored_box(placement, canvas.width, canvas.height);
    if (!(box.w > 0) || !(box.h > 0)) return fallback;
    // Rounded to whole pixels and never below 1: a height of 0.3 gives 1, so callers can divide by
    // it for the aspect.
    return {static_cast<std::uint32_t>(std::max(1.0f, std::round(box.w))),
            static_cast<std::uint32_t>(std::max(1.0f, std::round(box.h)))};
}

bool picture_target_takes_file(const ShowModel& show, const FileTarget& target) {
    const Shot* shot = picture_target_shot(show, target);
    if (!shot) return true;
    return shot->source_type == show::SourceType::Image || shot->source_type == show::SourceType::LowerThird;
}

}  // namespace app
