/*
 * Turns a chosen region of a picture into a composed file and puts the outcome on a shot or the
 * draft. compose_prepared_picture finds the target's id and hands a job to the composer; its
 * callback looks the target up again and passes the result to apply_image_crop. That function
 * edits a copy through apply_composite_result and gives it back to the model. Failures meet in one
 * status message there, whatever the target.
 */
#include "app/show/image_crop.h"
#include "app/show/edited_copies.h"

#include "app/ui/picture_texts.h"
#include "platform/paths.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

void apply_composite_result(Shot& shot, const show::Crop& crop, const CompositeResult& result,
                            const std::string& source_path, std::optional<std::string>& error) {
    shot.crop_selection = crop;
    if (result) {
        // Set only once, so cropping again does not replace the first file with a later source.
        if (!shot.original_source_ref || shot.original_source_ref->empty()) shot.original_source_ref = source_path;
        shot.source_ref = result->string();
        // The written file already holds just the region; keeping the crop would cut it a second
        // time.
        shot.crop = {};
    } else {
        // OBS crops the untouched file instead.
        error = result.error();
        shot.source_ref = source_path;
        shot.crop = crop;
    }
}

void apply_image_crop(ShowModel& model, const FileTarget& target, const std::string& source_path,
                      const std::string& display_name, const show::Crop& crop, const CompositeResult& result) {
    std::optional<std::string> error;
    if (target.kind == FileTarget::Kind::Shot && target.row < model.layers.size() &&
        target.shot < model.layers[target.row].shots.size()) {
        // The edit is made on a copy and handed over by update_shot, so the model's own shot is
        // never half changed.
        Shot shot = model.layers[target.row].shots[target.shot];
        apply_composite_result(shot, crop, result, source_path, error);
        model.update_shot(target.row, target.shot, shot);
        model.mark_changed();
        auto sides = model.sides_for_shot_update(shot, false);
        model.obs().update_shot_sources(model.shot_for_obs(shot), std::move(sides));
    } else if (target.kind == FileTarget::Kind::Draft && model.shot_draft()) {
        edit_draft_copy(model, [&](ShotDraft& copy) {
            Shot& draft = copy.shot;
            if (draft.name.empty()) draft.name = display_name;
            apply_composite_result(draft, crop, result, source_path, error);
        });
    } else if (!result) {
        // With no target left there is nothing to edit, but the failure is still reported.
        error = result.error();
    }
    if (error) model.services().set_status(fmt::format(texts::picture::composite_failed, *error), true);
}

void compose_prepared_picture(ShowModel& model, PictureComposer& composer, const FileTarget& target,
                              const PrepareRequest& request, std::uint32_t box_w, std::uint32_t box_h) {
    std::optional<ShotId> id;
    if (target.kind == FileTarget::Kind::Shot) id = model.shot_id_at(target.row, target.shot);
    if (target.kind == FileTarget::Kind::Draft && model.shot_draft()) id = model.shot_draft()->shot.id;
    const std::string display_name = model.services().media_display_name(request.source_path);
    if (!id) {
        // Without an id there is no file name to write to, so nothing is composed; the failure
        // takes the usual path to the status line.
        apply_image_crop(model, target, request.source_path, display_name, request.crop,
                         korvane::fail(texts::picture::no_shot_selected));
        return;
    }
    // A box of 0 × 300 is composed at 1 × 300. The file is named by the shot's id, so composing
    // the same shot again uses the same path.
    ComposeJob job{request.source_path, request.crop, request.fill, std::max<std::uint32_t>(box_w, 1),
                   std::max<std::uint32_t>(box_h, 1),
                   paths::app_cache_dir() / "image_composites" / (id->to_string() + ".png")};
    const bool for_draft = target.kind == FileTarget::Kind::Draft;
    // The request, id and name are captured by value because they must outlast this call; the
    // model is held by reference and must still exist when the composer answers.
    composer.compose(std::move(job), [&model, id = *id, for_draft, request, display_name](CompositeResult result) {
        FileTarget now;  // none: the shot is gone
        // The draft must still be the one that asked. If it has since been closed or replaced, its
        // id is looked up among the show's shots instead.
        if (for_draft && model.shot_draft() && model.shot_draft()->shot.id == id) now = FileTarget::draft();
        else if (auto at = model.find_shot(id)) now = FileTarget::shot_at(at->first, at->second);
        apply_image_crop(model, now, request.source_path, display_name, request.crop, result);
    });
}

}  // namespace app
