// A shot that OBS reports created: the work that waited for its scene items. Its source size is
// asked for when a mask needs it; a shot re-made off air (or for a pinned group's part) goes back
// into Preview; a shot that replaced another in its slot brings its layout groups up to date.
// And the source sizes OBS reports, which the mask pictures are made for; the answers to
// placements and updates of shots on air, and the re-takes of Program they call for.
#include "app/show/group_building.h"
#include "app/show/mask_pictures.h"
#include "app/staging/staging_desk.h"

namespace app {

namespace {

// Whether the group shows the shot in a part (or, with `bands`, as a part's name band).
bool group_has_part(const ShowModel& model, const std::optional<ShotId>& group_id, const ShotId& id, bool bands) {
    if (!group_id) return false;
    if (const auto* group = model.group_by_id(*group_id))
        for (const auto& part : group->parts)
            if (part.shot == id || (bands && part.banner == id)) return true;
    return false;
}

// Whether the Build picture points at the shot: the shot selected in Build, or a part of the
// layout group being built.
bool build_picture_holds(const ShowModel& model, const ShotId& id) {
    if (model.selection().is_shot() && model.shot_id_at(model.selection().row, model.selection().shot) == id) return true;
    return group_has_part(model, model.selected_group(), id, false);
}

// Whether a shot made again goes back into Preview: not when another group is built there now (the
// next cue, on the same row), whose part it would push out, and which Build would then save with it.
bool preview_takes_made_shot(const ShowModel& model, const ShotId& id, std::size_t row) {
    if (!model.pinned_group() || group_has_part(model, model.pinned_group(), id, true)) return true;
    return row < model.preview().rows.size() && model.preview().rows[row] == id;
}

// The microphone a shot plays: a live Audio shot's device, or a Camera's paired microphone.
std::optional<std::string> shot_microphone(const Shot& shot) {
    if (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode != show::AudioCaptureMode::File)
        return shot.source_ref;
    if (shot.source_type == show::SourceType::Camera) return shot.mic_device;
    return std::nullopt;
}

}  // namespace

void StagingDesk::recheck_shot_microphone(const ShotId& id) {
    const auto& model = *model_;
    const Shot* shot = model.shot_by_id(id);
    if (!shot || !(model.program().holds(id) || model.preview().holds(id))) return;
    const auto microphone = shot_microphone(*shot);
    if (!microphone) return;
    auto& checked = take_state_.mic_checked_device[id];
    if (checked == *microphone) return;
    checked = *microphone;
    hooks_->check_shot_microphone(*shot);
}

void StagingDesk::on_shot_answered(const ShotId& id, bool retake) {
    if (model_->take_update_answer(id) && retake) take_state_.retake_after_updates = true;
}

void StagingDesk::retakes_due() {
    auto& take = take_state_;
    const auto at = now();
    model_->give_up_updates_sent_by(at - std::chrono::seconds(5));
    if (transition_running()) return;
    if (model_->pending_shot_updates().empty() && std::exchange(take.retake_after_updates, false)) {
        status("Re-took Program so the new position shows.");
        take_rows({});
    }
    if (take.audio_retake_at && *take.audio_retake_at <= at) {
        take.audio_retake_at.reset();
        hooks_->log("[fade] Program re-taken for the AUDIO row's new sounds");
        take_rows({});
    }
    // The Korvane mark changed in OBS since the last TAKE: Program is sent again once, after the
    // last TAKE has settled and only once Program has been taken, so the new mark shows on air.
    const bool settling = take.take_settle_until && *take.take_settle_until > at;
    if (take.mark_retake_pending && take.mark_retake_armed && !settling && obs_->is_connected()) {
        hooks_->log("Re-took Program so the Korvane mark's change shows on air.");
        take_rows({});  // clears the pending flag
    }
}

void StagingDesk::after_shot_created(const ShotId& id) {
    auto& model = *model_;
    const Shot* shot = model.shot_by_id(id);
    bool size_asked = false;
    if (shot && shot->item_a && !model.known_source_sizes().contains(id) && shot->mask != show::MaskShape::None &&
        takes_mask(*shot)) {
        model.obs().set_item_transforms(id, *shot->item_a);
        size_asked = true;
    }
    recheck_shot_microphone(id);
    // The Build picture draws the shot it points at to its source's size.
    if (shot && shot->item_a && !size_asked && !model.known_source_sizes().contains(id) && build_picture_holds(model, id))
        model.obs().set_item_transforms(id, *shot->item_a);

    if (model.take_restage_when_created(id))
        if (auto at = model.find_shot(id); at && preview_takes_made_shot(model, id, at->first)) stage_shot(at->first, at->second);

    if (model.take_slot_change_when_created(id)) {
        if (hooks_->restage_cue_with_shot(id)) return;
        if (model.pinned_group())
            stage_layout_group(*model.pinned_group());
        else if (!plain_shot_selected(model))
            if (auto focused = focused_layout_group(model, groups_)) stage_layout_group(*focused);
    }
}

void StagingDesk::on_source_size(const obs::ui_event::TransformsApplied& sized) {
    if (sized.width == 0 || sized.height == 0) return;
    auto& model = *model_;
    const ShotId id = shot_id_from_event(sized.shot);
    const std::pair size{sized.width, sized.height};
    const auto known = model.known_source_sizes().find(id);
    const bool changed = known == model.known_source_sizes().end() || known->second != size;
    model.note_source_size(id, size);
    const Shot* shot = model.shot_by_id(id);
    if (!changed || !shot || shot->mask == show::MaskShape::None || !takes_mask(*shot)) return;
    // A box held on Program keeps its look there until TAKE: only Preview gets the new masks.
    std::vector<SceneSide> sides{scene_a, scene_b};
    if (model.held_program_looks().contains(id)) sides = {!obs_->program_is_b()};
    model.obs().apply_masks(model.shot_for_obs(*shot), std::move(sides));
}

}  // namespace app
