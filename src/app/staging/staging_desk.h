#pragma once
// The staging desk: the operations that stage shots into Preview, take Preview to Program and
// carry OBS's answers back into the stagings. It works on the show model and on its own state,
// changes them at once and queues the OBS work through a StagingObsPort; it never waits for
// OBS. The neighbouring subsystems (fades, PTZ moves, cues, layout-group staging) hook in
// through StagingHooks, whose defaults do nothing.
//
//     app::StagingDesk desk(model, obs_port, hooks, [] { return std::chrono::steady_clock::now(); });
//     desk.stage_shot(2, 0);
//     desk.take_pressed();
//     for (auto& event : channel.drain()) ...   // or desk.pump(channel)
#include "app/show/rundown.h"
#include "app/not_available.h"
#include "app/show/kept_for_revision.h"
#include "app/show/show_model.h"
#include "app/show/audio_fades.h"
#include "app/staging/row_timers.h"
#include "app/staging/scene_items.h"
#include "app/desk_hooks/staging_hooks_interface.h"
#include "app/desk_hooks/staging_obs_port.h"
#include "app/desk_hooks/staging_port.h"
#include "app/show/staging_state.h"
#include "app/staging/take_plan.h"
#include "obs/ui_event.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class StagingDesk : public StagingPort {
public:
    using Now = std::function<StagingClock::time_point()>;

    StagingDesk(ShowModel& model, StagingObsPort& obs, StagingHooks& hooks, Now now);

    const ShowModel& model() const override { return *model_; }
    // The status line, for the neighbours that work with the desk.
    void show_status(const std::string& text, bool error) override { hooks_->set_status(text, error); }
    // Which layout group each scene shows, and the TAKE's windows, counters and hand-over lists.
    const GroupStagingState& groups() const override { return groups_; }
    const TakeState& take_state() const override { return take_state_; }
    // The PTZ placeholders in Preview, each standing in for a camera that is on air.
    const std::vector<PlaceholderItem>& ptz_placeholders() const override { return ptz_placeholders_; }

    // ---- the scene push ---------------------------------------------------------------------
    void push_staging_to_obs() override;
    SceneLists lists_for(const Staging& staging, SceneSide side) const;

    // ---- Preview ----------------------------------------------------------------------------
    void stage_shot(std::size_t row, std::size_t index) override;
    bool unstage_preview_row(std::size_t row) override;
    void sync_audio_monitoring() override;
    // Makes Preview show a cue's picks: rows the cue does not use leave Preview (and go dark at
    // the next TAKE when on air), groups are staged whole, songs on air keep playing.
    void stage_picks(const std::vector<CuePick>& picks) override;
    // The badge key: every badge on air goes off air, or the badge rows' first badges go on air.
    void restart_badge_layers() override;
    std::vector<StackedShot> stacked_picture_shots() const override;
    std::vector<CuePick> preview_picks(const std::optional<ShotId>& cue_in_view,
                                       const std::vector<Cue>& cues) const override;
    std::optional<ShotId> cue_shown_by(const Staging& staging) const override;
    std::vector<std::string> adopt_scenes(SceneSide program_side,
                                          const std::vector<obs::ui_event::ItemVisibility>& items) override;

    // ---- TAKE -------------------------------------------------------------------------------
    void take_pressed() override;
    void take();
    void take_without_unfilled(const std::vector<UnfilledPart>& parts);
    void take_now() override;
    void take_rows(const std::vector<std::size_t>& rows) override;
    // Empties the parts' rows of Preview and keeps them out of the TAKE that follows; a row
    // `never_carried` doesn't keep what Program shows there either.
    void leave_out_of_take(const std::vector<UnfilledPart>& parts, bool never_carried);
    // The empty layout boxes in Preview left out of the TAKE, with a status line.
    void leave_out_empty_boxes();
    // The "⚠ Not filled yet" prompt's buttons.
    void prompt_take_without(const std::vector<UnfilledPart>& shown);
    void prompt_cancel() override { take_state_.pending_unfilled.reset(); }
    bool transition_running() const;
    // A whole TAKE was sent and OBS hasn't reported it done (nor failed it, nor let it run out of time).
    bool take_on_its_way() const override;
    // A covered TAKE waits for its cut: what Preview holds then is what goes on air.
    bool covered_take_pending() const override { return hooks_->covered_take_pending(); }
    // The OBS it went to is gone: the next connection never answers it.
    void forget_take_on_its_way() { take_state_.take_sent_at.reset(); }
    // A row on air goes dark at the next TAKE.
    void leave_dark_at_take(std::size_t row) override { take_state_.rows_not_carried.insert(row); }
    // A re-take for the Korvane mark waits for the first TAKE, unless OBS (one this Korvane
    // launched) shows Program already.
    void arm_mark_retake() { take_state_.mark_retake_armed = true; }
    // The mark changed in OBS: Program is taken again once it may be.
    void retake_for_mark() override { take_state_.mark_retake_pending = true; }
    // A transition, or its duration, just asked of OBS: the TAKEs from now on go by it.
    void note_transition(const std::string& name) override { take_state_.current_transition = name; }
    void note_transition_duration(std::uint64_t ms) override { take_state_.transition_duration_ms = ms; }
    // The cue markers the TAKE hands over: the cue Preview holds, and the cue on air.
    void mark_preview_cue(const std::optional<ShotId>& cue) override { take_state_.preview_cue = cue; }
    void mark_program_cue(const std::optional<ShotId>& cue) override { take_state_.program_cue = cue; }
    // Scrolling words held where they are, or rolling on (the caller tells their page).
    void note_words_held(const ShotId& shot) override { take_state_.held_scrolling_words.insert(shot); }
    void note_words_rolling(const ShotId& shot) override { take_state_.held_scrolling_words.erase(shot); }
    // An edited lower third shown on the row stays up its full time from now.
    void restart_lower_third_time(std::size_t row, const ShotId& shot) override;
    // A clip that played past its out point is paused once: true the first time for the input.
    bool note_paused_at_trim_end(const std::string& input) override {
        return take_state_.paused_at_trim_end.insert(input).second;
    }

    // ---- rows that move on by themselves ------------------------------------------------------
    // Steps an auto-advance row to its next shot: on Program (a row TAKE) when it advances on
    // air, else in Preview.
    void advance_row(std::size_t row);
    // A clip played to its end: a song row leaves the air, an auto-advance row steps on.
    void on_media_ended(const std::string& input);
    // The frame's image timers and lower-third hide times.
    void row_timers_tick();
    // Rows of layout groups with auto-advance move on to their next group after its dwell time.
    void rotate_layout_groups();
    // Masked pictures whose size OBS hasn't reported have their transforms sent again, at most
    // every 2 s, until it does (OBS's answer brings the size).
    void refresh_unsized_masks();

    // ---- audio levels and fades -------------------------------------------------------------
    const AudioFades& fades() const override { return fades_; }
    // Leaves the song to fade out after the next TAKE, as opening a cue that keeps it does.
    void plan_song_fade(const FadeHold& hold) { fades_.plan.push_back(hold); }
    // The cue being opened plans its fades afresh.
    void forget_song_fade_plan() override { fades_.plan.clear(); }
    // The linear OBS volume a shot of the given own volume should have now.
    float staged_shot_level(const ShotId& shot, float volume) const { return model_->staged_shot_level(shot, volume); }
    // Every audible shot on Program gets its level, except songs a fade controls.
    void restore_program_levels() override;
    // The Preview bus level on every sound-capable shot in Preview that does not sound on Program.
    void apply_master_level() override;
    // The TAKE's part: the fade plan becomes running song fades.
    void start_song_fades();
    // The background level starts gliding to what the cue now on Program asks for.
    void preview_cue_background_fade();
    // A song row's play key: fades a song on air out, or plays it from the top.
    void play_or_fade_song(std::size_t row, std::size_t index) override;
    // Keeps the song at (row, index), on Program, on air through the next TAKE (staged again in
    // Preview, still playing) to fade out over `seconds` after it.
    void hold_song_for_fade(std::size_t row, std::size_t index, float seconds) override;
    // The frame's fade step; whether song fades still run (the frame repaints soon).
    bool step_audio_fades();

    // ---- clearing rows ----------------------------------------------------------------------
    // A row back to standby; a song row stops at once.
    void clear_row(std::size_t row) override;
    void stop_song_row(std::size_t row);
    // Every row back to standby through one TAKE, with the status line saying what went.
    void clear_to_standby() override;
    // An audio row that holds a song.
    bool is_song_row(std::size_t row) const;

    // ---- after a TAKE -----------------------------------------------------------------------
    void clear_preview_rows(const std::optional<std::vector<std::size_t>>& rows);
    // Removes the OBS inputs staging left to remove later (the list is emptied).
    void remove_retired_inputs();
    // Removes released shots that nothing shows or holds any more, with their OBS inputs.
    void clean_up_released_shots();

    // ---- layout groups ------------------------------------------------------------------------
    // Stages a group in Preview and pins it as the group being built.
    void stage_layout_group(const ShotId& id) override;
    // Puts a group's picks into Preview and empties the rows the group covers but leaves empty.
    void stage_group_picks(const LayoutGroup& group) override;
    // The same, as one staging in which the media on air plays on.
    void stage_group_picks_playing_on(const LayoutGroup& group) override;
    // A new row group stands for its custom part number in Preview, or on Program (and then not
    // in Preview).
    void adopt_row_group(std::uint32_t number, const ShotId& id, bool in_preview, bool on_program) override;
    // The row groups on the row are no longer remembered in either scene.
    void forget_row_groups_on_row(std::size_t row) override;
    // The row group no longer stands for its number in Preview.
    void forget_preview_row_group(const ShotId& id) override;
    // Preview becomes what is on air with the group alone: no other row group, no whole layout
    // under it, and no row left dark at the next TAKE.
    void preview_on_air_with_group(const ShotId& id) override;
    // A single shot staged on a plain row lets go of the row group of its number and of the
    // whole layout on the row.
    void release_custom_part_row(std::size_t row);
    // Whether `group` sits on the row; when it does, its structure and overlay rows leave Preview.
    bool unstage_for_group_row(std::size_t row, const std::optional<ShotId>& group) override;
    // Takes a group's part on the row (and its name band) out of Preview for now.
    void unstage_shot_rows(const ShotId& group, std::size_t row) override;
    // Puts the pinned group's part on the row back into Preview (its name band too).
    void stage_group_row(std::size_t row) override;
    // Preview becomes the audio and badge rows as they are on air plus the group.
    void restage_layout_group(const ShotId& id) override;
    // A shot pick for each audio or badge row's shot on Program, in row order.
    std::vector<CuePick> audio_and_badge_picks() const;
    // Lays a group's rows out by its guest-layout preset; false in a portrait (9:16) show.
    bool arrange_group_by_preset(const LayoutGroup& group) override;
    // Deletes a group; one on Program is only marked and goes once it is off air.
    void delete_layout_group(const ShotId& id) override;
    // The frame's part: groups deleted on air that have left Program are deleted now.
    void delete_groups_off_air();
    // Before a row is emptied or deleted: the groups on it leave Preview and the show.
    void detach_row_from_layout_groups(std::size_t row);
    // Keeps or undoes the edits made to groups for air, once it is known whether they went on air.
    void settle_edited_layout_groups(bool opening) override;
    // A group's edit for air, kept beside the group (an edit kept already stays as it is).
    void keep_group_edit(const ShotId& id, LayoutGroupEdit edit) override {
        groups_.edited_layout_groups.try_emplace(id, std::move(edit));
    }
    // The edit is forgotten once the group neither holds nor shows its edited version.
    void forget_settled_group_edit(const ShotId& id) override;
    // Entering Build: a group that holds its edited geometry without showing it on Program gets
    // its as-built copy back; a group whose edit is on air keeps it. Every copy is then forgotten
    // and the rows an edit left out come back, so Build edits the groups as they stand.
    void end_group_edits_for_build() override;
    // Gives a group and its shots the geometry of one version of its edit.
    void restore_layout_group_copy(const ShotId& id, bool version) override;
    // Shots that the layout groups held before a change and hold no more are logged with the
    // caller's place and kept for the clean-up; answers their names.
    std::vector<std::string> note_released_shots(const std::set<ShotId>& held_before, std::string_view place) override;
    // Whether a saved pre-edit copy of a group (an edit waiting for air) names the shot.
    bool in_pre_edit_group_copies(const ShotId& shot) const;
    // Whether the group's picture is on Program.
    bool layout_group_on_program(const ShotId& id) const override;

    // ---- PTZ placeholders -----------------------------------------------------------------
    // Empties the placeholder table at a TAKE, asking OBS to remove each placeholder; answers
    // (camera shot, preset) of each camera, once.
    std::vector<std::pair<ShotId, std::uint8_t>> take_ptz_placeholders() override;
    // A placeholder asked of OBS for a camera on air; OBS's answer names its item.
    void note_ptz_placeholder(const PlaceholderItem& item) override { ptz_placeholders_.push_back(item); }
    void forget_ptz_placeholder(const ShotId& camera) override;
    void ptz_placeholder_placed(const ShotId& camera, ObsItemId placeholder) override;
    // Drops the placeholders `drop` picks and answers them (nothing is asked of OBS).
    std::vector<PlaceholderItem> drop_ptz_placeholders(const std::function<bool(const PlaceholderItem&)>& drop) override;
    // The OBS they were placed in is gone.
    void forget_ptz_placeholders() override { ptz_placeholders_.clear(); }

    // ---- events -----------------------------------------------------------------------------
    // Handles the events of staging and TAKE; false for every other variant. Sets `push` when
    // the scenes must be pushed once the channel is drained.
    bool handle_event(obs::UiEvent& event, bool& push);
    // Drains the channel: the staging events here, every other one to `others`; pushes once
    // at the end when an event asked for it.
    void pump(obs::UiEventChannel& channel, const std::function<void(obs::UiEvent&)>& others = {});
    // The frame's upkeep: Preview clears that came due, edits for air settled, groups deleted on
    // air removed once off air, the fades stepped. Whether the frame should repaint soon.
    bool frame_tick();
    StagingClock::time_point now() const { return now_(); }

    // ---- the window's frame (desk_frame_steps.cpp) ------------------------------------------
    // The "⚠ Not filled yet" prompt while a TAKE waits for the operator to confirm it.
    void draw_pending_take();
    // An event of the frame's pump: true when it is staging's, and handled.
    bool take_staging_event(obs::UiEvent& event);
    // Another part of the window asks for the scenes to be pushed after this frame's pump.
    void request_staging_push() override { staging_push_ = true; }
    // After the pump's last message: the one push its events asked for.
    void pump_staging_events();
    // frame_tick(), and the next frame soon while anything of it still runs.
    void staging_upkeep();

private:
    void status(const std::string& text) { hooks_->set_status(text, false); }
    SceneFacts facts(SceneSide side) const;
    void on_take_done(const std::optional<std::vector<std::size_t>>& rows);
    void on_shot_created(const obs::ui_event::ShotCreated& created);
    // OBS didn't make the shot: it is marked so, and nothing waits for it to be made any more.
    void on_shot_refused(const obs::ui_event::ShotRefused& refused);
    // What waited for the shot to exist in OBS: its source size, and staging it again.
    void after_shot_created(const ShotId& id);
    // An answered placement or update of a shot: Program is taken again once none is pending.
    void on_shot_answered(const ShotId& id, bool retake);
    // The microphone of a shot on Program or in Preview is checked again when it changed.
    void recheck_shot_microphone(const ShotId& id);
    // The frame's re-takes: the AUDIO rows' new sounds, and positions OBS has applied.
    void retakes_due();
    // The size is kept; a masked picture whose size changed gets masks made for it.
    void on_source_size(const obs::ui_event::TransformsApplied& sized);
    void start_scrolling_words(std::size_t row);
    void show_lower_third(std::size_t row, const Shot& shot);
    // Empties a row in Preview and marks it to go dark at the next TAKE when it is on air.
    bool unstage_and_mark(std::size_t row);
    const Shot* shot_in_row(std::size_t row, const StagingSlot& slot, bool pass_songs = false) const;
    // The first shot in Preview that OBS is still making (no item on the Preview side, not refused).
    const Shot* shot_still_being_made() const;

    ShowModel* model_;
    StagingObsPort* obs_;
    StagingHooks* hooks_;
    Now now_;
    GroupStagingState groups_;
    TakeState take_state_;
    bool staging_push_ = false;  // an event of this frame's pump asked for a push
    std::vector<PlaceholderItem> ptz_placeholders_;
    RowTimers timers_;
    std::optional<StagingClock::time_point> transforms_refreshed_at_;
    // The masked pictures placed in OBS, by the show's revision: the frame looks at these alone.
    KeptForRevision<std::vector<std::pair<ShotId, ObsItemId>>> masked_items_;
    AudioFades fades_;
};

// Re-staging a group: the group picks that would stand in its way leave the list (those of the
// group's custom part number when it exists, else those naming no group any more).
void drop_group_picks_for_row(const ShowModel& model, std::vector<CuePick>& picks, bool group_exists,
                              std::uint32_t number);
// Removes every group on the row; answers how many went.
std::size_t remove_groups_on_layer(std::vector<LayoutGroup>& groups, std::size_t layer);

}  // namespace app
