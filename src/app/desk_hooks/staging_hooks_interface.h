#pragma once
// What the staging desk asks of its neighbours: the fades, PTZ moves, cues, audio checks and
// layout-group staging hook in here, and every default does nothing.
#include "app/not_available.h"
#include "app/show/show_model.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class StagingHooks {
public:
    virtual ~StagingHooks() = default;
    virtual void set_status(const std::string& text, bool error) { (void)text, (void)error; }
    virtual void log(const std::string& text) { (void)text; }
    // Live camera moves end on every TAKE press.
    virtual void end_live_moves() { note_not_available("Live camera moves"); }
    // The light-sweep cover: whether a press opens a cover that has its cut behind it (true),
    // and whether it is running at all. No cover by default.
    virtual bool cover_running() const { return covered_take_missing(); }
    virtual bool cover_waits_for_take() const { return covered_take_missing(); }
    // A covered TAKE whose cut is still to come: the sweep is closing over the picture.
    virtual bool covered_take_pending() const { return covered_take_missing(); }
    virtual void open_cover_on_take() { covered_take_missing(); }
    virtual bool light_sweep_wanted() const { return covered_take_missing(); }
    virtual void start_light_sweep() { covered_take_missing(); }
    // OBS reported the TAKE's cut done: a covered TAKE's settle check starts from here.
    virtual void take_reached_obs() {}
    // The cameras of the PTZ placeholders a TAKE put on air move once the TAKE is queued.
    virtual void move_uncovered_cameras(const std::vector<std::pair<ShotId, std::uint8_t>>& moves) {
        (void)moves;
        note_not_available("PTZ camera moves");
    }
    // The local monitor speaker is heard only while it plays Preview.
    virtual void set_monitor_speaker_muted(bool muted) {
        (void)muted;
        note_not_available("The monitor speaker");
    }
    // Audio around a TAKE.
    virtual void check_shot_microphone(const Shot& shot) {
        (void)shot;
        note_not_available("The microphone check");
    }
    virtual void end_shot_timer(const ShotId& shot) {
        (void)shot;
        note_not_available("Shot timers");
    }
    virtual void send_setup_milestone(const std::string& stage) {
        (void)stage;
        note_not_available("Set-up milestones");
    }
    // Cues: the hand-over after a TAKE, opening the next cue, and whether a cue still uses a shot.
    virtual void after_take_cues() { note_not_available("Cues"); }
    virtual void open_next_cue() { note_not_available("Cues"); }
    // After every Preview clear (a full TAKE's or a row TAKE's).
    virtual void after_preview_clear() { note_not_available("Cues"); }
    virtual bool cue_uses_shot(const ShotId& shot) const {
        (void)shot;
        note_not_available("Cues");
        return false;
    }
    // A shot put into a row's slot now exists in OBS: in Show mode, the cue that uses it is put
    // in Preview again so that it shows the new shot. Whether a cue took it; none by default.
    virtual bool restage_cue_with_shot(const ShotId& shot) {
        (void)shot;
        note_not_available("Cues");
        return false;
    }
    // Clearing to standby: the cue code forgets its next cue and, in Build, brings back the cue
    // being built (at once when nothing was on air, else once the standby TAKE has finished).
    // Whether it does; none by default.
    virtual bool cues_after_standby(bool nothing_on_air) {
        (void)nothing_on_air;
        note_not_available("Cues");
        return false;
    }
    // The live guests' name bands are made again (after a group is re-staged).
    virtual void guest_name_banners() { note_not_available("Live guests' name bands"); }
    // The shots an earlier run left live on Program, looked at again once Preview is cleared.
    virtual void reconcile_leftover_shots() {}
    // Why a TAKE can't go to OBS now although it is connected (OBS doesn't answer); none: it can.
    virtual std::optional<std::string> take_held_back() const { return std::nullopt; }
    // The window's next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) { (void)delay; }

private:
    // No cover: a TAKE cuts as it always did.
    static bool covered_take_missing() {
        note_not_available("The covered TAKE");
        return false;
    }
};

}  // namespace app
