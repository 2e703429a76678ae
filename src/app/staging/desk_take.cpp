// The TAKE: the press and its guards, the TAKE of the whole picture and of chosen rows.
#include "app/staging/empty_box_take.h"
#include "app/show/edited_copies.h"
#include "app/show/group_staging.h"
#include "app/show/stacking.h"
#include "app/staging/staging_desk.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace app {

namespace {

const char* const not_connected = "Not connected to OBS.";
const char* const still_in_transition = "The last TAKE is still in its transition: TAKE again once it has ended.";
// The tail of a sentence: take_now puts the shot's name in front of it.
const char* const still_being_made = "is still being created in OBS: TAKE again once it is there.";
const char* const take_on_its_way_text = "The last TAKE hasn't reached OBS yet: TAKE again once Program shows it.";
// A TAKE OBS never answers is given up on once its scene job would have run out of time.
constexpr auto take_answer_limit = std::chrono::seconds(20);

}  // namespace

// The end time is set by take_now from its plan. No end time, or one that has been reached, counts
// as no transition.
bool StagingDesk::transition_running() const {
    return take_state_.transition_end && *take_state_.transition_end > now();
}

// Tells whether the last TAKE still awaits OBS. The limit keeps a lost answer from blocking TAKE
// for good: one sent at 100 s stops counting at 120 s.
bool StagingDesk::take_on_its_way() const {
    return take_state_.take_sent_at && now() < *take_state_.take_sent_at + take_answer_limit;
}

// Finds the first Preview shot without a scene item in the scene that is off air: with Program on
// A, that is item_b. A shot OBS has refused is passed over, since waiting for its item would block
// every TAKE.
const Shot* StagingDesk::shot_still_being_made() const {
    const SceneSide preview_side = !obs_->program_is_b();
    for (std::size_t row = 0; row < model_->preview().rows.size(); ++row) {
        const Shot* shot = shot_in_row(row, model_->preview().rows[row], true);
        if (shot && !shot->obs_refusal && !(preview_side ? shot->item_b : shot->item_a)) return shot;
    }
    return nullptr;
}

void StagingDesk::take_pressed() {
    hooks_->end_live_moves();
    // While a cover runs, a press never starts another TAKE: it either opens the cover or tells
    // the operator to wait.
    if (hooks_->cover_running()) {
        if (hooks_->cover_waits_for_take())
            hooks_->open_cover_on_take();
        else
            status("TAKE is covering the camera's move: TAKE again once it has opened.");
        return;
    }
    const auto fresh = unfilled_preview_parts(*model_, groups_);
    // Result 0 takes Preview as it is and 1 takes it without the unfilled parts. Any other result
    // stores the fresh list and takes nothing, so the next press is compared with it.
    switch (compare_unfilled_lists(take_state_.pending_unfilled, fresh)) {
        case 0: take(); break;
        case 1: take_without_unfilled(fresh); break;
        default: take_state_.pending_unfilled = fresh; break;
    }
}

// Answers the prompt for the list that was shown. Preview may have changed since, so the list is
// made again: an empty one takes everything, the same one is left out, and a different one becomes
// pending with nothing taken.
void StagingDesk::prompt_take_without(const std::vector<UnfilledPart>& shown) {
    take_state_.pending_unfilled.reset();
    const auto fresh = unfilled_preview_parts(*model_, groups_);
    if (fresh.empty())
        take();
    else if (fresh == shown)
        take_without_unfilled(fresh);
    else
        take_state_.pending_unfilled = fresh;
}

void StagingDesk::take() {
    if (!hooks_->light_sweep_wanted()) {
        take_now();
        return;
    }
    // This path returns without reaching take_now, so the transition has to be checked here before
    // the sweep starts.
    if (transition_running()) {
        status(still_in_transition);
        return;
    }
    hooks_->start_light_sweep();
    status("TAKE: the light sweep covers the camera's move, and opens on the cue once the camera has settled.");
}

void StagingDesk::take_without_unfilled(const std::vector<UnfilledPart>& parts) {
    leave_out_of_take(parts, false);
    take();
}

// Empties the parts' rows in Preview, hides their items in the off-air scene and parks the rows
// for their group. It must run before the TAKE is planned, since the plan is made from what
// Preview holds.
void StagingDesk::leave_out_of_take(const std::vector<UnfilledPart>& parts, bool never_carried) {
    auto& model = *model_;
    for (const auto& part : parts) {
        // A row may already be empty, for instance when it was cleared as the name band of an
        // earlier part.
        if (part.row >= model.preview().rows.size() || !model.preview().rows[part.row]) continue;
        std::vector<std::size_t> rows{part.row};
        if (const auto* group = model.group_by_id(part.group_id)) {
            for (const auto& pick : layout_group_picks(model, *group))
                if (pick.row == part.row)
                    if (auto band = name_band_row(model, pick.row)) {
                        const auto picks = layout_group_picks(model, *group);
                        const bool fills_band = std::any_of(picks.begin(), picks.end(),
                                                            [&](const GroupPick& p) { return p.row == *band && p.shot; });
                        // The name band goes along only when this same group fills it; otherwise
                        // it belongs to something else in the cue and stays.
                        if (fills_band) rows.push_back(*band);
                    }
        }
        const bool p = obs_->program_is_b();
        bool emptied = false;
        for (auto row : rows) {
            if (row >= model.preview().rows.size()) continue;
            // Read before the row is emptied, because the id is needed below to find the scene
            // items to hide.
            const auto held = model.preview().rows[row];
            model.put_in_preview(row, std::nullopt);
            if (!held) continue;
            if (const Shot* shot = shot_in_row(row, held, true)) {
                const SceneSide side = !p;
                if (auto main = side ? shot->item_b : shot->item_a) obs_->hide_scene_item(side, *main);
                if (auto bg = side ? shot->background_item_b : shot->background_item_a) obs_->hide_scene_item(side, *bg);
            }
            emptied = true;
        }
        if (emptied) push_staging_to_obs();
        if (model.group_by_id(part.group_id)) {
            // A parked row stays marked as left out of the group until take_now finds the group's
            // own shot on Program there and unparks it.
            for (auto row : rows) model.park_row(part.group_id, row);
        }
        const auto& layer = model.layers[part.row];
        const bool on_air = part.row < model.program().rows.size() && model.program().rows[part.row];
        // Notes rows that are on air but now empty in Preview. Empty boxes are noted whatever
        // their row, other parts just on rows with a role or a group.
        if ((never_carried || layer.role || layer.group) && on_air) take_state_.rows_not_carried.insert(part.row);
    }
}

void StagingDesk::leave_out_empty_boxes() {
    const auto boxes = empty_boxes_in_preview(*model_);
    if (boxes.empty()) return;
    leave_out_of_take(boxes, true);
    // Uses the list made before the rows were emptied, as a new look at Preview would no longer
    // find these boxes.
    status(empty_boxes_left_out_text(boxes));
}

// Starts the scrolling text of a row that has just gone on Program, so Program must be updated
// before the call. Other kinds of shot and rows past the end are ignored.
void StagingDesk::start_scrolling_words(std::size_t row) {
    if (row >= model_->program().rows.size()) return;
    const Shot* shot = shot_in_row(row, model_->program().rows[row]);
    if (!shot || shot->source_type != show::SourceType::ScrollText) return;
    obs_->emit_browser_event(shot->id.to_string(), "start", std::nullopt);
    take_state_.held_scrolling_words.erase(shot->id);
}

void StagingDesk::remove_retired_inputs() {
    // The list is swapped for an empty one first, so a further call can't remove the same inputs
    // twice.
    for (auto& [row, input] : std::exchange(take_state_.retired_inputs, {}))
        if (!input.empty()) obs_->remove_input(input);
}

// Takes all of Preview. The refusals come first and return before staging is touched; after them
// the order matters, as the plan, the model's two sides and the lists sent to OBS build on one
// another.
void StagingDesk::take_now() {
    auto& model = *model_;
    auto& take = take_state_;
    if (!obs_->is_connected()) {
        status(not_connected);
        return;
    }
    if (auto held = hooks_->take_held_back()) {
        status(*held);
        return;
    }
    if (transition_running()) {
        status(still_in_transition);
        return;
    }
    // A TAKE before OBS ran the last one would be dropped by OBS while the cards say it is on air.
    if (take_on_its_way()) {
        status(take_on_its_way_text);
        return;
    }
    // A box still showing its editing picture never goes on air: the rest of the cue does. A cue
    // of nothing but such boxes would only blank Program: it is refused and Program stays.
    if (const auto boxes = empty_boxes_in_preview(model); preview_holds_only(model, boxes)) {
        status(only_empty_boxes_text(boxes));
        return;
    }
    // A shot OBS hasn't made yet (an OBS just started again is still given the show) would leave
    // the cards saying it is on air while OBS's Program doesn't show it.
    if (const Shot* making = shot_still_being_made()) {
        status(fmt::format("Nothing was taken: '{}' {}", making->name, still_being_made));
        return;
    }
    // Comes after the last refusal because it alters Preview, and before the plan so that the
    // boxes are not in it.
    leave_out_empty_boxes();
    const auto at = now();
    const auto plan = plan_take(model, take);
    // From here transition_running refuses another TAKE until the planned window has passed.
    take.transition_end = at + plan.window;
    start_song_fades();
    settle_edited_layout_groups(false);
    remove_retired_inputs();
    const auto camera_moves = take_ptz_placeholders();
    for (const auto& id : std::exchange(take.shot_timers, {})) hooks_->end_shot_timer(id);
    if (!plan.taken.empty()) hooks_->send_setup_milestone("first_take");

    take.input_handovers.clear();
    take.rows_not_carried.clear();
    model.restage_preview(plan.merged.rows);
    for (auto row : plan.auto_advance_to_program) app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.auto_advance_target = show::AutoAdvanceTarget::Program; });

    const bool p = obs_->program_is_b();
    // Built for the scene that is off air now and becomes Program. p is read once, so both lists
    // agree on which scene is which.
    auto going_on_air = lists_for(model.preview(), !p);
    hand_over_groups_before_take(model, groups_);
    model.restage_program(plan.merged.rows);
    hand_over_groups_after_take(groups_);

    model.prune_on_air_copies();
    // Unparks the rows of a group whose own shot is on Program after all, so they no longer count
    // as left out. The comparison needs the Program staging set just above.
    auto prune_left_out = [&](const std::optional<ShotId>& id) {
        if (!id) return;
        const auto* group = model.group_by_id(*id);
        if (!model.parked_rows().contains(*id) || !group) return;
        for (const auto& pick : layout_group_picks(model, *group))
            if (pick.shot && pick.row < model.program().rows.size() && model.program().rows[pick.row] == pick.shot)
                model.unpark_row(*id, pick.row);
    };
    prune_left_out(groups_.program_layout_group);
    for (const auto& [n, id] : groups_.program_row_groups) prune_left_out(id);

    for (auto row : plan.taken) {
        start_scrolling_words(row);
        if (const Shot* shot = shot_in_row(row, model.program().rows[row]);
            shot && shot->source_type == show::SourceType::LowerThird)
            show_lower_third(row, *shot);
    }

    // The scene leaving the air gets its lists from the updated Program.
    auto other = lists_for(model.program(), p);
    take.take_settle_until = at + std::chrono::seconds(3);
    // This TAKE already carries the mark's latest state, so the waiting re-take is dropped. Arming
    // it lets retakes_due send a later change, once the three seconds above are over.
    take.mark_retake_pending = false;
    take.mark_retake_armed = true;
    obs_->take(std::move(going_on_air), std::move(other), std::nullopt, std::nullopt);
    take.take_sent_at = at;

    hooks_->move_uncovered_cameras(camera_moves);
    take.last_take_at = at;
    restore_program_levels();
    // The cue moves with the picture and Preview is left without one, so a TAKE with no new cue
    // clears the cue on Program.
    take.program_cue = std::exchange(take.preview_cue, std::nullopt);
    hooks_->after_take_cues();
    preview_cue_background_fade();
    ++take.take_count;
}

// Takes the chosen rows and leaves the rest of Program as it is. An empty list is allowed and
// sends Program again unchanged, which is how retakes_due uses it.
void StagingDesk::take_rows(const std::vector<std::size_t>& chosen) {
    auto& model = *model_;
    auto& take = take_state_;
    if (!obs_->is_connected()) {
        status(not_connected);
        return;
    }
    if (auto held = hooks_->take_held_back()) {
        status(*held);
        return;
    }
    // A chosen row that holds an empty layout box stays in Preview.
    auto boxes = empty_boxes_in_preview(model);
    auto chosen_row = [&](std::size_t row) { return std::find(chosen.begin(), chosen.end(), row) != chosen.end(); };
    // Boxes in rows that were not chosen are no concern of this TAKE and are dropped from the
    // list, so the message names none of them.
    std::erase_if(boxes, [&](const UnfilledPart& box) { return !chosen_row(box.row); });
    std::vector<std::size_t> rows;
    std::copy_if(chosen.begin(), chosen.end(), std::back_inserter(rows), [&](std::size_t row) {
        return std::none_of(boxes.begin(), boxes.end(), [&](const UnfilledPart& box) { return box.row == row; });
    });
    if (!boxes.empty()) status(empty_boxes_left_out_text(boxes));
    // Tells a list emptied by its boxes, where nothing is left to take, from one that was empty to
    // begin with and means a re-take.
    if (rows.empty() && !chosen.empty()) return;
    const auto camera_moves = take_ptz_placeholders();
    const auto next = staging_with_rows_from_preview(model.preview(), model.program(), rows);

    const bool p = obs_->program_is_b();
    for (const auto& [id, held] : model.held_program_looks()) {
        auto at = model.find_shot(id);
        if (!at || !model.program().holds(id)) continue;
        if (std::find(rows.begin(), rows.end(), at->first) != rows.end()) continue;
        Shot copy = model.layers[at->first].shots[at->second];
        model.obs().apply_shot_look(model.shot_for_obs(copy), {p}, held, false);
    }

    auto going_on_air = lists_for(next, !p);
    for (auto row : rows) {
        if (row >= model.program().rows.size() || row >= model.preview().rows.size()) continue;
        // With a and b in Preview and c and d on Program, taking row 1 leaves c and b on Program.
        model.put_on_program(row, model.preview().rows[row]);
        start_scrolling_words(row);
        if (const Shot* shot = shot_in_row(row, model.program().rows[row]);
            shot && shot->source_type == show::SourceType::LowerThird)
            show_lower_third(row, *shot);
    }
    auto other = lists_for(model.program(), p);
    const auto remaining = preview_after_row_take(model.layers, model.preview(), model.program(), rows);
    // The rows left in Preview afterwards need lists of their own, made for scene p, which is on
    // air until this TAKE. take_now passes none.
    SceneLists third;
    third.staged = staged_scene_items(model, groups_, remaining, p, false);
    third.scene = scene_items_for_staging(model, groups_, remaining, p, false, facts(p));
    third.unstaged = unstaged_scene_items(model.layers, remaining, p);

    take.take_settle_until = now() + std::chrono::seconds(3);
    take.mark_retake_pending = false;
    take.mark_retake_armed = true;
    obs_->take(std::move(going_on_air), std::move(other), rows, std::move(third));
    hooks_->move_uncovered_cameras(camera_moves);
    restore_program_levels();
}

}  // namespace app
