#pragma once
// What other desks ask of the cue desk: the cue markers (in Preview, on Program, open in Build,
// next), the rundown in view and its cues, opening cues and stepping through the rundown, new
// rundowns and cues, Swap, the cue's one undo step, the guided tour's tallies, the steps that
// follow the staging desk's operations and the rundown rows in play.
#include "app/desk_hooks/cue_undo_step.h"
#include "app/desk_hooks/staging_hooks_interface.h"
#include "app/show/rundown.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class CuePort {
public:
    virtual ~CuePort() = default;

    // ---- markers (the cue in Preview and the cue on Program are the TAKE's) ------------------
    virtual const std::optional<ShotId>& build_cue() const = 0;
    virtual const std::optional<ShotId>& next_cue() const = 0;
    virtual const std::optional<ShotId>& live_guests_cue() const = 0;
    virtual const std::optional<ShotId>& preview_cue() const = 0;
    virtual const std::optional<ShotId>& program_cue() const = 0;
    // The guided tour's tallies: cues clicked, names changed on a card or in the CUE row, cues
    // made by New Cue or a new rundown.
    virtual std::uint64_t cue_opens() const = 0;
    virtual std::uint64_t cue_renames() const = 0;
    virtual std::uint64_t cues_added() const = 0;
    virtual void note_cue_renamed() = 0;
    // No cue is next any more (another rundown shows, cue 1 is back in Preview, the tour cleared).
    virtual void forget_next_cue() = 0;
    // The rows panel docks on the cue in Preview: it becomes the Build cue, with Preview's picks.
    virtual void build_on_preview_cue() = 0;
    // Leaving Build: the Build cue's picks are no longer followed.
    virtual void forget_build_cue_picks() = 0;
    // The Live guests cue the mode went to, and forgetting it when the mode ends.
    virtual void keep_live_guests_cue(const ShotId& id) = 0;
    virtual void forget_live_guests_cue() = 0;
    // Preview holds that cue (its picks staged by the caller), or no cue.
    virtual void mark_preview_cue(const std::optional<ShotId>& cue) = 0;

    // ---- rundowns and cues -----------------------------------------------------------------
    // The cues of the rundown in view; makes "Rundown 1" when the show has none.
    virtual const std::vector<Cue>& active_rundown() = 0;
    // A cue of the rundown in view by id (a marker naming another rundown's cue names none).
    virtual const Cue* cue_in_view(const std::optional<ShotId>& id) const = 0;
    virtual std::optional<std::size_t> cue_position(const std::optional<ShotId>& id) const = 0;
    virtual void new_rundown() = 0;
    virtual void new_cue_from_preview() = 0;
    // Whether opening the cue in Build would disturb the picture on air.
    virtual bool cue_click_needs_restage(const ShotId& id) const = 0;
    // Whether any cue of any rundown picks the shot, or a group that holds it.
    virtual bool cue_uses_shot(const ShotId& shot) const = 0;
    // A cue of any rundown by id.
    virtual const Cue* find_cue(const ShotId& id) const = 0;
    // The cue the operator works on: in Build the one open there, else the one in Preview.
    virtual const Cue* current_cue() const = 0;
    // Each camera a cue showing `leaving_out` already shows elsewhere, with the shot that holds it.
    virtual std::map<std::string, std::string> camera_conflicts(const ShotId& leaving_out) const = 0;

    // ---- opening a cue ---------------------------------------------------------------------
    virtual void open_cue(const ShotId& id) = 0;
    // After another show opened: the markers naming the old show's open cue go.
    virtual void forget_closed_show_cues() = 0;
    // A click on a cue: counted, and in Show the cue's first shot becomes the selection.
    virtual void open_cue_and_select(const ShotId& id) = 0;
    // The control surface's previous and next cue: the cue `steps` away from the current one.
    virtual void step_rundown(int steps) = 0;

    // ---- the one undo step -------------------------------------------------------------------
    // Keeps the cue's picks as they are now, with the group as it was, replacing any earlier
    // step; nothing when no rundown holds the cue.
    virtual void set_cue_undo(const ShotId& cue, std::optional<CueUndoGroup> group, std::string label,
                              std::string note) = 0;
    // A step is kept and its cue is still in a rundown.
    virtual bool cue_undo_ready() const = 0;
    // Edit › Undo: the cue (and its group) as they were.
    virtual void carry_out_cue_undo() = 0;
    // The shots deleted lately (a bounded few), for the undo step.
    virtual void keep_removed_shot(std::size_t row, std::size_t index, const Shot& shot) = 0;
    // In Build the open cue takes what Preview holds now; picks taken out leave an undo step.
    virtual void follow_preview_in_build() = 0;
    // A layout group just made for the open cue while OBS still makes its boxes.
    virtual void take_waiting_group(const ShotId& group) = 0;

    // ---- Swap --------------------------------------------------------------------------------
    struct SwapTarget {
        ShotId group;
        ShotId cue;
        bool on_program = false;  // found through the cue on Program (else the cue in Preview)
    };
    virtual std::optional<SwapTarget> swap_target() const = 0;
    virtual void swap_in_preview() = 0;

    // ---- after the staging desk's operations -------------------------------------------------
    // The TAKE moved the Preview cue to Program: the cue after it is next.
    virtual void after_take() = 0;
    // After a full TAKE's Preview clear: the next cue comes up once.
    virtual void open_next_cue() = 0;
    // After every Preview clear: the Build cue back after a standby, and Build's basis.
    virtual void after_preview_clear() = 0;
    // Clearing to standby: whether the cue being built comes back.
    virtual bool after_standby(bool nothing_on_air) = 0;
    // A shot put into a row's slot now exists in OBS: whether a cue took it.
    virtual bool restage_cue_with_shot(const ShotId& shot) = 0;

    // ---- the rundown rows in play --------------------------------------------------------------
    // The rundown's menu, its cue cards and "+", drawn inside the Live guests panel.
    virtual void rundown_rows_in_play() = 0;
};

// Staging hooks whose cue questions a cue desk answers (once it exists).
class CueAnsweringHooks : public StagingHooks {
public:
    CuePort* cues = nullptr;
    void after_take_cues() override {
        if (cues) cues->after_take();
    }
    void open_next_cue() override {
        if (cues) cues->open_next_cue();
    }
    void after_preview_clear() override {
        if (cues) cues->after_preview_clear();
    }
    bool cue_uses_shot(const ShotId& shot) const override { return cues && cues->cue_uses_shot(shot); }
    bool restage_cue_with_shot(const ShotId& shot) override { return cues && cues->restage_cue_with_shot(shot); }
    bool cues_after_standby(bool nothing_on_air) override { return cues && cues->after_standby(nothing_on_air); }
};

}  // namespace app
