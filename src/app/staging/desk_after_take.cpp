// After a TAKE: clearing Preview once the transition has ended, removing the shots that on-air
// edits released, and the events that carry OBS's answers back into the stagings.
#include "app/show/group_staging.h"
#include "app/show/edited_copies.h"
#include "app/show/stacking.h"
#include "app/staging/staging_desk.h"
#include "app/staging/visibility_adoption.h"
#include "obs/scene_plan.h"
#include "obs/scene_queue_values.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

void StagingDesk::clear_preview_rows(const std::optional<std::vector<std::size_t>>& rows) {
    auto& model = *model_;
    take_state_.preview_cleared_at = now();
    std::vector<std::size_t> which;
    if (rows)
        which = *rows;
    else
        for (std::size_t row = 0; row < model.layers.size(); ++row) which.push_back(row);

    bool changed = false;
    for (auto row : which) {
        if (row >= model.layers.size() || row >= model.preview().rows.size()) continue;
        const auto& layer = model.layers[row];
        if (layer.auto_advance && layer.auto_advance_target == show::AutoAdvanceTarget::Preview) continue;
        if ((layer.badge || layer.audio) && model.preview().rows[row] && row < model.program().rows.size() &&
            model.program().rows[row] && model.preview().rows[row] == model.program().rows[row])
            continue;
        changed = unstage_preview_row(row) || changed;
    }

    const bool p = obs_->program_is_b();
    obs_->resync_preview(lists_for(model.preview(), !p));
    if (changed) push_staging_to_obs();
    if (!rows) hooks_->open_next_cue();
    hooks_->after_preview_clear();
    // The guests' name bands follow who the TAKE left on the stage.
    const bool stage_in_show = std::any_of(model.layers.begin(), model.layers.end(), [](const Layer& layer) {
        return std::any_of(layer.shots.begin(), layer.shots.end(), [](const Shot& shot) { return shot.stage_of.has_value(); });
    });
    if (stage_in_show) hooks_->guest_name_banners();
    hooks_->reconcile_leftover_shots();
    clean_up_released_shots();
}

namespace {

// Which shots a layout group let go of may leave the show with it: those on the Host and
// screen-share rows and on the show's overlay rows, and on guest and plain rows those Korvane
// made for a slot. Placeholders, and the operator's own shots there, stay.
bool removable_after_group_release(const ShowModel& model, std::size_t row, const Shot& shot) {
    if (shot.box_wants) return false;
    const auto& layer = model.layers[row];
    if (layer.is_special_show_layer()) return true;
    if (!layer.role || std::holds_alternative<show::LayerRole::Guest>(layer.role->value))
        return model.slot_made_shots().contains(shot.id);
    return true;
}

// A group waiting for its shots may be staged: it is gone, or OBS has made every shot it names.
bool group_shots_made(const ShowModel& model, const ShotId& group_id) {
    const auto* group = model.group_by_id(group_id);
    if (!group) return true;
    for (const auto& part : group->parts)
        if (part.shot)
            if (const Shot* s = model.shot_by_id(*part.shot); s && !s->item_a) return false;
    return true;
}

}  // namespace

void StagingDesk::clean_up_released_shots() {
    auto& model = *model_;
    if (model.released_shots().empty()) return;
    const auto held_by_groups = layout_shot::shot_ids_in_use(model.layout_groups);
    bool removed = false;
    std::vector<std::string> names;
    bool used_files = false;
    // Walked over a copy, as each step may take shots out of the set.
    const std::vector<ShotId> released(model.released_shots().begin(), model.released_shots().end());
    for (const ShotId& id : released) {
        if (!model.released_shots().contains(id)) continue;
        const auto at = model.find_shot(id);
        if (!at) {
            model.forget_released_shot(id);
            continue;
        }
        // A copy took over a superseded shot, so a group naming it still is no reason to keep it.
        // A shot a group let go of waits while a cue still uses it, and stays in the show when a
        // group holds it again or it is the operator's own.
        const bool superseded = model.superseded_shots().contains(id);
        if (!superseded) {
            const bool held = held_by_groups.contains(id);
            if (!held && hooks_->cue_uses_shot(id)) continue;
            if (held || !removable_after_group_release(model, at->first, model.layers[at->first].shots[at->second])) {
                model.keep_released_shot(id);
                continue;
            }
        }
        if (model.program().holds(id) || model.preview().holds(id)) continue;
        model.forget_removed_shot(id);
        hooks_->log("[take] removed released shot " + id.to_string());
        const Shot& gone = model.layers[at->first].shots[at->second];
        names.push_back(gone.display_name(at->second));
        using K = show::SourceType;
        const bool file_kind = gone.source_type == K::Video || gone.source_type == K::Image ||
                               gone.source_type == K::SlideShow || gone.source_type == K::LowerThird;
        if ((file_kind && !gone.source_ref.empty()) || is_audio_file_shot(gone)) used_files = true;
        // The selection stays on the shot it shows, wherever that shot now is.
        std::optional<ShotId> selected;
        if (const auto& s = model.selection(); s.is_shot() && (s.row != at->first || s.shot != at->second) &&
                                             s.row < model.layers.size() && s.shot < model.layers[s.row].shots.size())
            selected = model.layers[s.row].shots[s.shot].id;
        model.remove_shot(at->first, at->second);
        if (const auto now_at = selected ? model.find_shot(*selected) : std::nullopt)
            model.select_shot(now_at->first, now_at->second);
        removed = true;
    }
    if (!removed) return;
    model.mark_changed();
    const char* files_stay = used_files ? " Files stay in the Media Library." : "";
    if (names.size() == 1) {
        status(fmt::format("Removed “{}” from the show: no layout group uses it.{}", names[0], files_stay));
    } else {
        std::string joined;
        for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + name;
        status(fmt::format("Removed {} shots from the show: no layout group uses them ({}).{}", names.size(), joined,
                           files_stay));
    }
}

void StagingDesk::on_take_done(const std::optional<std::vector<std::size_t>>& rows) {
    auto& model = *model_;
    const auto at = now();
    if (!rows) take_state_.take_sent_at.reset();
    take_state_.take_settle_until = at + std::chrono::milliseconds(400);
    hooks_->take_reached_obs();

    const SceneSide preview_side = !obs_->program_is_b();
    // Walked over a copy, as each step may drop looks.
    std::vector<ShotId> held;
    for (const auto& [id, look] : model.held_program_looks()) held.push_back(id);
    for (const ShotId& id : held) {
        if (!model.held_program_looks().contains(id)) continue;
        const auto found = model.find_shot(id);
        if (!found) {
            model.drop_held_program_look(id);
            continue;
        }
        const bool taken =
            !rows || std::find(rows->begin(), rows->end(), found->first) != rows->end();
        Shot copy = model.layers[found->first].shots[found->second];
        model.obs().apply_shot_look(model.shot_for_obs(copy), {preview_side}, std::nullopt, taken);
        const bool still_on_air = found->first < model.program().rows.size() && model.program().rows[found->first] == id;
        if (taken || !still_on_air) model.drop_held_program_look(id);
    }

    if (clears_preview_at_once(take_state_))
        clear_preview_rows(rows);
    else
        take_state_.preview_clears.push_back(
            {at + std::chrono::milliseconds(take_state_.transition_duration_ms), rows});
    sync_audio_monitoring();
}

bool StagingDesk::frame_tick() {
    refresh_unsized_masks();
    row_timers_tick();
    const auto at = now();
    auto& clears = take_state_.preview_clears;
    while (true) {
        auto due = std::find_if(clears.begin(), clears.end(), [&](const PreviewClear& c) { return c.due <= at; });
        if (due == clears.end()) break;
        auto rows = std::move(due->rows);
        clears.erase(due);
        clear_preview_rows(rows);
    }
    retakes_due();
    rotate_layout_groups();
    settle_edited_layout_groups(false);
    delete_groups_off_air();
    clean_up_released_shots();
    const bool waiting = take_state_.audio_retake_at || take_state_.retake_after_updates ||
                         (take_state_.mark_retake_pending && take_state_.mark_retake_armed);
    return step_audio_fades() || waiting;
}

void StagingDesk::on_shot_created(const obs::ui_event::ShotCreated& created) {
    auto& model = *model_;
    const ShotId id = shot_id_from_event(created.shot);
    const auto at = model.find_shot(id);
    const Shot* shot = at ? &model.layers[at->first].shots[at->second] : nullptr;
    if (shot) {
        edit_shot_copy(model, at->first, at->second, [&](Shot& made) {
            made.obs_refusal.reset();
            made.item_a = created.item_a;
            made.item_b = created.item_b;
            made.background_item_a = created.second_item_a;
            made.background_item_b = created.second_item_b;
        });
        // A new sound file on an AUDIO row plays once Program is taken again.
        if (model.layers[at->first].audio && shot->source_type == show::SourceType::Audio &&
            shot->audio_capture_mode == show::AudioCaptureMode::File)
            take_state_.audio_retake_at = now() + std::chrono::milliseconds(600);
    }
    if (model.take_refresh_when_created(id)) model.refresh_shot_in_obs(id);
    if (shot && shot->source_type == show::SourceType::Camera && shot->mic_device) {
        const bool p = obs_->program_is_b();
        const auto preview_mic = p ? shot->background_item_a : shot->background_item_b;
        const auto program_mic = p ? shot->background_item_b : shot->background_item_a;
        if (model.preview().holds(id) && preview_mic) obs_->show_scene_item(!p, *preview_mic);
        if (model.program().holds(id) && program_mic) obs_->show_scene_item(p, *program_mic);
    }
    after_shot_created(id);
    if (model.take_stage_when_created(id))
        if (auto at = model.find_shot(id)) stage_shot(at->first, at->second);
    if (model.group_to_stage_when_created()) {
        const auto group_id = *model.group_to_stage_when_created();
        if (group_shots_made(model, group_id)) {
            model.clear_group_to_stage_when_created();
            stage_layout_group(group_id);
        }
    }
    if (model.group_to_restage_when_created() && group_shots_made(model, *model.group_to_restage_when_created())) {
        const auto group_id = *model.take_group_to_restage_when_created();
        restage_layout_group(group_id);
    }
}

void StagingDesk::on_shot_refused(const obs::ui_event::ShotRefused& refused) {
    auto& model = *model_;
    const ShotId id = shot_id_from_event(refused.shot);
    // Items an earlier OBS gave it are not in this one.
    edit_shot_copy(model, id, [&](Shot& shot) {
        shot.item_a.reset();
        shot.item_b.reset();
        shot.background_item_a.reset();
        shot.background_item_b.reset();
        shot.obs_refusal = refused.reason;
    });
    model.stop_waiting_for(id);
}

bool StagingDesk::handle_event(obs::UiEvent& event, bool& push) {
    if (auto* created = std::get_if<obs::ui_event::ShotCreated>(&event)) {
        on_shot_created(*created);
        push = true;
        return true;
    }
    if (auto* refused = std::get_if<obs::ui_event::ShotRefused>(&event)) {
        on_shot_refused(*refused);
        return true;
    }
    if (auto* done = std::get_if<obs::ui_event::TakeDone>(&event)) {
        on_take_done(done->rows);
        return true;
    }
    // A TAKE OBS failed reports no TakeDone: the next one may go.
    if (auto* error = std::get_if<obs::ui_event::Error>(&event);
        error && (error->text.starts_with("take") || error->text == obs::assignment_stuck_text ||
                  error->text == obs::job_timeout_text || error->text == obs::not_connected_text)) {
        take_state_.take_sent_at.reset();
        return false;  // the status line says it
    }
    if (auto* ended = std::get_if<obs::ui_event::MediaEnded>(&event)) {
        on_media_ended(ended->input);
        return false;  // the media reports see it too
    }
    if (auto* names = std::get_if<obs::ui_event::ShotRenamed>(&event)) {
        edit_shot_copy(*model_, shot_id_from_event(names->shot), [&](Shot& shot) {
            shot.input_name = names->input;
            if (names->second_input) shot.background_input_name = *names->second_input;
        });
        return true;
    }
    // Answers to placements and updates sent for shots on air.
    if (auto* placed = std::get_if<obs::ui_event::GuestFitApplied>(&event)) {
        on_shot_answered(shot_id_from_event(placed->shot), true);
        return true;
    }
    if (auto* skipped = std::get_if<obs::ui_event::GuestFitDropped>(&event)) {
        on_shot_answered(shot_id_from_event(skipped->shot), false);
        return false;  // the guest is put up again by the App
    }
    if (auto* updated = std::get_if<obs::ui_event::ShotUpdated>(&event)) {
        const ShotId id = shot_id_from_event(updated->shot);
        on_shot_answered(id, true);
        recheck_shot_microphone(id);
        return false;
    }
    if (auto* sized = std::get_if<obs::ui_event::TransformsApplied>(&event)) {
        on_source_size(*sized);
        return false;
    }
    if (auto* transitions = std::get_if<obs::ui_event::Transitions>(&event)) {
        take_state_.transition_list.clear();
        for (const auto& t : transitions->list) take_state_.transition_list.push_back({t.name, t.fixed});
        take_state_.current_transition = transitions->current;
        if (transitions->duration_ms) take_state_.transition_duration_ms = *transitions->duration_ms;
        return false;  // others may want the list too
    }
    // Items switched in OBS itself; a TAKE's own switching is still settling and is not adopted.
    if (auto* read = std::get_if<obs::ui_event::SceneVisibility>(&event)) {
        if (take_state_.take_settle_until && now() < *take_state_.take_settle_until) {
            hooks_->log(fmt::format("Visibility read during a TAKE, not adopted: {} item(s)", read->items.size()));
            return true;
        }
        // Read while Korvane's own scene jobs ran, or before it queued more: OBS is about to show
        // something else, and the read of those jobs' changes comes after them.
        if (!read->jobs_idle || read->jobs_queued != obs_->scene_jobs_queued()) {
            hooks_->log(fmt::format("Visibility read older than Korvane's own scene changes, not adopted: {} item(s)",
                                    read->items.size()));
            return true;
        }
        if (auto said = adopt_visibility(*model_, obs_->program_is_b(), read->items)) status(*said);
        return true;
    }
    return false;
}

void StagingDesk::pump(obs::UiEventChannel& channel, const std::function<void(obs::UiEvent&)>& others) {
    bool push = false;
    while (auto event = channel.try_recv()) {
        if (!handle_event(*event, push) && others) others(*event);
    }
    if (push) push_staging_to_obs();
}

std::optional<ShotId> StagingDesk::cue_shown_by(const Staging& staging) const {
    return app::cue_shown_by(*model_, staging);
}

std::vector<std::string> StagingDesk::adopt_scenes(SceneSide program_side,
                                                   const std::vector<obs::ui_event::ItemVisibility>& items) {
    return app::adopt_scenes(*model_, program_side, items);
}

}  // namespace app
