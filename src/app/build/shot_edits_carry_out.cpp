// Edits of one shot asked from Build's side panel: an edit committed to OBS (routed when the shot
// is on air), and the switches that rebuild a shot's OBS source (display or window capture,
// picture or colour). A rebuilt shot keeps its identity and its OBS input names, so the cues and
// layout groups that name it still find it; only its OBS inputs are made again, in order.
#include "app/build/build_desk.h"
#include "app/show/row_queries.h"

#include <fmt/format.h>

namespace app {

void BuildDesk::commit_edit(const SidePanelRequests::EditCommit& edit) {
    auto& model = *model_;
    const Shot edited = model.layers[edit.row].shots[edit.shot];
    model.apply_shot_change(edited, edit.live);
    // The copy kept for an on-air edit follows what the place holds now.
    if (model.edit_snapshot_of() == edited.id) {
        if (valid_shot(edit.row, edit.shot) && model.layers[edit.row].shots[edit.shot].id == edited.id)
            model.keep_edit_snapshot(model.layers[edit.row].shots[edit.shot]);
        else
            model.drop_edit_snapshot();
    }
    if (edit.push_staging) desk_->push_staging_to_obs();
    if (!valid_shot(edit.row, edit.shot)) return;
    const Shot& shot = model.layers[edit.row].shots[edit.shot];
    // An edited lower third that shows stays up its full time from now.
    if (shot.source_type == show::SourceType::LowerThird) {
        const bool shown = (edit.row < model.preview().rows.size() && model.preview().rows[edit.row] == shot.id) ||
                           (edit.row < model.program().rows.size() && model.program().rows[edit.row] == shot.id);
        if (shown) desk_->restart_lower_third_time(edit.row, shot.id);
    }
    model.place_person_name_bands(edit.row, shot.placement, false);
}

bool BuildDesk::clear_for_rebuild(std::size_t row, std::size_t index, const char* refusal) {
    auto& model = *model_;
    const auto id = model.layers[row].shots[index].id;
    if (row < model.program().rows.size() && model.program().rows[row] == id) {
        status(refusal);
        return false;
    }
    if (row < model.preview().rows.size() && model.preview().rows[row] == id && desk_->unstage_preview_row(row))
        desk_->push_staging_to_obs();
    return valid_shot(row, index) && model.layers[row].shots[index].id == id;
}

void BuildDesk::rebuild_in_obs(std::size_t row, std::size_t index, const std::function<void(Shot&)>& change) {
    auto& model = *model_;
    Shot shot = model.layers[row].shots[index];
    model.remove_shot_from_obs(shot);
    change(shot);
    // Its items went with the old inputs; the new ones arrive when OBS reports the shot made.
    shot.item_a.reset();
    shot.item_b.reset();
    shot.background_item_a.reset();
    shot.background_item_b.reset();
    model.update_shot(row, index, shot);
    model.mark_changed();
    model.obs().create_shot(model.shot_for_obs(shot), std::nullopt);
}

void BuildDesk::switch_capture_mode(std::size_t row, std::size_t index, show::CaptureMode mode) {
    if (model_->layers[row].shots[index].capture_mode == mode) return;
    if (!clear_for_rebuild(row, index,
                           "That shot is on air. Take it off Program first — changing between display and window "
                           "capture rebuilds the source in OBS."))
        return;
    rebuild_in_obs(row, index, [mode](Shot& shot) {
        shot.capture_mode = mode;
        // The chosen window or display belonged to the old kind of capture.
        shot.capture_window.reset();
        shot.capture_window_name.clear();
        shot.capture_display.reset();
    });
    state_.capture_target_text.reset();
}

void BuildDesk::change_camera_mic(const SidePanelRequests::MicChange& change) {
    Shot shot = model_->layers[change.row].shots[change.shot];
    if (shot.source_type != show::SourceType::Camera || shot.mic_device == change.before) return;
    const auto mic = shot.mic_device;
    const auto name = shot.mic_device_name;
    // The old microphone's input goes out of OBS with the shot; it is found by the old pairing.
    shot.mic_device = change.before;
    shot.mic_device_name = change.before_name;
    model_->update_shot(change.row, change.shot, shot);
    if (!clear_for_rebuild(change.row, change.shot,
                           "That camera is on air. Take it off Program first — pairing a microphone makes its "
                           "inputs again in OBS."))
        return;
    rebuild_in_obs(change.row, change.shot, [&](Shot& rebuilt) {
        rebuilt.mic_device = mic;
        rebuilt.mic_device_name = name;
    });
    if (valid_shot(change.row, change.shot)) model_->share_camera_mic(model_->layers[change.row].shots[change.shot]);
}

void BuildDesk::picture_or_colour(std::size_t row, std::size_t index, bool solid) {
    const auto& shot = model_->layers[row].shots[index];
    if (shot.source_type != show::SourceType::Image || (shot.image_mode == show::ImageMode::SolidColor) == solid) return;
    if (!clear_for_rebuild(row, index,
                           "That shot is on air. Take it off Program first — switching between a picture and a color "
                           "rebuilds the source in OBS."))
        return;
    rebuild_in_obs(row, index, [solid](Shot& shot) {
        shot.image_mode = solid ? show::ImageMode::SolidColor : show::ImageMode::File;
        // The picture's trim and the file it was cut from don't belong to a colour.
        shot.time_in = 0.0f;
        shot.time_out.reset();
        shot.original_source_ref.reset();
        shot.generated_image.reset();
    });
}

}  // namespace app

namespace app {

void BuildDesk::use_device_for(const hardware::ShowDevice& device, const NamedDevice& chosen) {
    std::size_t changed = 0;
    for (const auto& use : device.uses) {
        if (!valid_shot(use.row, use.index)) continue;
        if (!clear_for_rebuild(use.row, use.index,
                               "That shot is on air. Take it off Program first — another device makes its "
                               "inputs again in OBS."))
            continue;
        // On the copy being rebuilt: it is what the model takes back.
        rebuild_in_obs(use.row, use.index, [&](Shot& shot) { rows::assign_device(shot, use.camera_mic, chosen); });
        ++changed;
    }
    if (changed > 0 && changed == device.uses.size())
        status(fmt::format("{} now uses {}.", device.label, chosen.name));
}

}  // namespace app
