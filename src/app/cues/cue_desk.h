#pragma once
// Cues at run time: the rundown in view, the markers of the cue in Preview, on Program, open in
// Build and next, making rundowns and cues, opening a cue into Preview (Program is never
// touched) and Swap. It works on the show model and the staging desk; what only the rest of the
// application knows (the mode, the guided tour, the live guests, PTZ cameras) it asks of
// CueHooks.
//
//     app::CueDesk cues(model, desk, cue_hooks);
//     cues.open_cue_and_select(cue.id);
//     desk.take_pressed();
#include "app/app_state.h"
#include "app/cues/cue_undo.h"
#include "app/desk_hooks/cue_hooks_interface.h"
#include "app/desk_hooks/cue_port.h"
#include "app/show/rundown.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_hooks_interface.h"
#include "app/desk_hooks/staging_port.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RundownPanelState;

// The show's name and the display name of the rundown in view, for naming rundown sheets.
struct ShowTitle {
    std::string title;
    std::string rundown;
    bool operator==(const ShowTitle&) const = default;
};

class CueDesk : public CuePort {
public:
    CueDesk(ShowModel& model, StagingPort& desk, StagingObsPort& obs, CueHooks& hooks);

    const ShowModel& model() const { return *model_; }
    const StagingPort& staging() const { return *desk_; }
    const CueHooks& hooks() const { return *hooks_; }
    void say(const std::string& text) { status(text); }

    // ---- markers (the cue in Preview and the cue on Program are the TAKE's: see TakeState) --
    const std::optional<ShotId>& build_cue() const override { return build_cue_; }
    // Preview right after the Build cue opened.
    const std::optional<std::vector<CuePick>>& build_cue_picks() const { return build_cue_picks_; }
    // The open cue, once it took what Preview holds: its card says so.
    const std::optional<ShotId>& edited_cue() const { return edited_cue_; }
    const std::optional<ShotId>& next_cue() const override { return next_cue_; }
    const std::optional<ShotId>& live_guests_cue() const override { return live_guests_cue_; }
    // The Build cue, back once the standby TAKE is over.
    const std::optional<ShotId>& reopen_after_clear() const { return reopen_after_clear_; }
    // A show was opened while a cue was open.
    bool reopen_cue_flag() const { return reopen_cue_flag_; }
    // The guided tour's tallies: cues clicked, names changed on a card or in the CUE row, cues
    // made by New Cue or a new rundown.
    std::uint64_t cue_opens() const override { return cue_opens_; }
    std::uint64_t cue_renames() const override { return cue_renames_; }
    std::uint64_t cues_added() const override { return cues_added_; }
    void note_cue_renamed() override { ++cue_renames_; }
    // No cue is next any more (another rundown shows, cue 1 is back in Preview, the tour cleared).
    void forget_next_cue() override { next_cue_.reset(); }
    // A deleted cue: no marker names it and its undo step goes.
    void forget_cue(const ShotId& id);
    // The rows panel docks on the cue in Preview: it becomes the Build cue, with Preview's picks.
    void build_on_preview_cue() override;
    // Leaving Build: the Build cue's picks are no longer followed.
    void forget_build_cue_picks() override { build_cue_picks_.reset(); }
    // The Build cue and its picks as they were before a job borrowed Preview.
    void restore_build_cue(const std::optional<ShotId>& cue, const std::optional<std::vector<CuePick>>& picks);
    // The Live guests cue the mode went to, and forgetting it when the mode ends.
    void keep_live_guests_cue(const ShotId& id) override { live_guests_cue_ = id; }
    void forget_live_guests_cue() override { live_guests_cue_.reset(); }
    const std::optional<ShotId>& preview_cue() const override { return desk_->take_state().preview_cue; }
    const std::optional<ShotId>& program_cue() const override { return desk_->take_state().program_cue; }
    // Preview holds that cue (its picks staged by the caller), or no cue.
    void mark_preview_cue(const std::optional<ShotId>& cue) override { desk_->mark_preview_cue(cue); }
    // "Back to cue 1": the cue on air is no longer the rundown's place.
    void forget_program_cue() { desk_->mark_program_cue(std::nullopt); }

    // ---- rundowns and cues -----------------------------------------------------------------
    // The cues of the rundown in view; makes "Rundown 1" when the show has none.
    const std::vector<Cue>& active_rundown() override;
    // A cue of the rundown in view by id (a marker naming another rundown's cue names none).
    const Cue* cue_in_view(const std::optional<ShotId>& id) const override;
    std::optional<std::size_t> cue_position(const std::optional<ShotId>& id) const override;
    void new_rundown() override;
    void new_cue_from_preview() override;
    ShowTitle show_title(const std::optional<std::string>& show_name) const;
    // The picks that describe what Preview shows now.
    std::vector<CuePick> preview_picks() const;
    // Whether opening the cue in Build would disturb the picture on air.
    bool cue_click_needs_restage(const ShotId& id) const override;
    // True when one of the picks is a layout group on Program: the cue can't be put into Preview
    // whole while another cue holds that group on air.
    bool cue_shares_on_air_part(const std::vector<CuePick>& picks) const;
    // Whether any cue of any rundown picks the shot, or a group that holds it.
    bool cue_uses_shot(const ShotId& shot) const override;
    // A cue of any rundown by id.
    const Cue* find_cue(const ShotId& id) const override;
    // The cue the operator works on: in Build the one open there, else the one in Preview.
    const Cue* current_cue() const override;
    // Each camera a cue showing `leaving_out` already shows elsewhere, with the shot that holds it.
    std::map<std::string, std::string> camera_conflicts(const ShotId& leaving_out) const override;

    // ---- opening a cue ---------------------------------------------------------------------
    void open_cue(const ShotId& id) override;
    // After another show opened: its cues are new, so the markers naming the old show's open cue
    // go, and a cue that was open leaves the re-open flag for `reopen_open_cue`.
    void forget_closed_show_cues() override;
    // The frame's step once a show opened with a cue open: with OBS connected and no cue of the
    // rundown in Preview, the rundown's first cue opens when Preview lacks one of its picks;
    // the flag is taken once OBS is connected.
    void reopen_open_cue();
    // A click on a cue: counted, and in Show the cue's first shot becomes the selection.
    void open_cue_and_select(const ShotId& id) override;
    // The cue `steps` away from the current one (rundown_step.h).
    void step_rundown(int steps) override;
    // The USB camera shots the picks show, each once, in pick order.
    std::vector<ShotId> picked_usb_cameras(const std::vector<CuePick>& picks) const;
    void keep_usb_camera_shots(std::vector<ShotId>& shots) const;

    // ---- the one undo step (cue_undo.cpp) -------------------------------------------------
    const std::optional<CueUndo>& cue_undo() const { return cue_undo_; }
    // Keeps the cue's picks as they are now, with the group as it was, replacing any earlier
    // step; nothing when no rundown holds the cue.
    void set_cue_undo(const ShotId& cue, std::optional<CueUndoGroup> group, std::string label, std::string note) override;
    // A step is kept and its cue is still in a rundown.
    bool cue_undo_ready() const override;
    // Edit › Undo: the cue (and its group) as they were, refused while the group is on air; the
    // shots it shows that were deleted since come back into their rows and into OBS.
    void carry_out_cue_undo() override;
    // The shots deleted lately (a bounded few), for the undo step.
    void keep_removed_shot(std::size_t row, std::size_t index, const Shot& shot) override;
    // In Build the open cue takes what Preview holds now; picks taken out leave an undo step.
    void follow_preview_in_build() override;
    // A layout group just made for the open cue while OBS still makes its boxes: the cue's
    // picture from now, so Build shows its boxes, not the picture chooser, in the meantime.
    void take_waiting_group(const ShotId& group) override;

    // ---- Swap --------------------------------------------------------------------------------
    std::optional<SwapTarget> swap_target() const override;
    void swap_in_preview() override;

    // ---- after the staging desk's operations -------------------------------------------------
    // The TAKE moved the Preview cue to Program: the cue after it is next.
    void after_take() override;
    // After a full TAKE's Preview clear: the next cue comes up once.
    void open_next_cue() override;
    // After every Preview clear: the Build cue back after a standby, and Build's basis.
    void after_preview_clear() override;
    // Clearing to standby: the next cue is forgotten and, in Build, the cue being built comes
    // back. Whether it does.
    bool after_standby(bool nothing_on_air) override;
    // A shot put into a row's slot now exists in OBS: in Show mode the cue that uses it is put
    // in Preview again. Whether a cue took it.
    bool restage_cue_with_shot(const ShotId& shot) override;

    // ---- the rundown rows in play (rundown_rows.cpp) ----------------------------------------
    // Under the monitors, framed by the Live guests panel: the rundown's menu, its cue cards and
    // "+"; and the height the panel wants.
    void rundown_rows_in_play() override;
    float rundown_panel_height() const;

private:
    void status(const std::string& text) { desk_->show_status(text, false); }
    void settle_waiting_group();
    bool build_proper() const { return hooks_->mode() == AppMode::Build && !hooks_->tour_screens(); }
    void stage_cue_groups(const Cue& cue);
    void plan_song_fades(const Cue& cue);
    void move_cameras(const Cue& cue, const std::vector<ShotId>& cameras);
    void zoom_cameras(const Cue& cue, const std::vector<ShotId>& cameras);
    void become_build_cue(const ShotId& id, const std::vector<CuePick>& picks, const std::optional<ShotId>& selected);
    Cue empty_cue(const std::vector<Cue>& cues) const;

    void restore_removed_shots(const CueUndo& step);

    ShowModel* model_;
    StagingPort* desk_;
    StagingObsPort* obs_;
    CueHooks* hooks_;
    std::optional<ShotId> build_cue_;
    std::optional<std::vector<CuePick>> build_cue_picks_;
    std::optional<ShotId> waiting_group_;  // taken by the open cue before OBS made its boxes
    std::optional<ShotId> edited_cue_;
    std::optional<ShotId> next_cue_;
    std::optional<ShotId> live_guests_cue_;
    std::optional<ShotId> reopen_after_clear_;
    bool reopen_cue_flag_ = false;
    std::uint64_t cue_opens_ = 0;
    std::uint64_t cue_renames_ = 0;
    std::uint64_t cues_added_ = 0;
    std::optional<CueUndo> cue_undo_;
    std::vector<RemovedShot> removed_shots_;  // oldest first
    std::shared_ptr<RundownPanelState> rundown_panel_;  // made at first use
};

}  // namespace app
