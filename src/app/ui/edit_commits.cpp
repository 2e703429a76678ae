/*
 * Decides when edits to a shot are committed and what they changed. edit_commit_step runs with the
 * current shot and a state holding the dirty flag and the snapshot of the last commit; it either
 * waits or compares the shot with the snapshot and then replaces it. Separately,
 * shot_changed_since_snapshot compares two shots with everything but the operator's edits cleared.
 */
#include "app/ui/edit_commits.h"

#include <utility>

namespace app {
namespace {

constexpr auto words_interval = std::chrono::milliseconds(150);
// Slightly longer than words_interval, so the repaint it asks for finds the interval over.
constexpr auto words_repaint = std::chrono::milliseconds(160);

bool same_placement(const show::Placement& a, const show::Placement& b) {
    using P = show::Placement;
    // Equal indices make the std::get calls below valid, as they would throw on another
    // alternative.
    if (a.value.index() != b.value.index()) return false;
    if (const auto* x = std::get_if<P::Corner>(&a.value)) {
        const auto& y = std::get<P::Corner>(b.value);
        return x->corner == y.corner && x->size_pct == y.size_pct && x->inset[0] == y.inset[0] &&
               x->inset[1] == y.inset[1];
    }
    if (const auto* x = std::get_if<P::Custom>(&a.value)) {
        const auto& y = std::get<P::Custom>(b.value);
        return x->x_pct == y.x_pct && x->y_pct == y.y_pct && x->w_pct == y.w_pct && x->h_pct == y.h_pct;
    }
    return true;
}

// What the OBS side and the caches hold: not the operator's edits. The device names follow OBS's
// lists, and the PTZ settings are the camera's, shared by its shots and saved by the PTZ panel.
Shot normalised(const Shot& shot) {
    Shot copy = shot;
    copy.id = ShotId{};
    copy.device_name.clear();
    copy.mic_device_name.clear();
    copy.ptz_presets = {};
    copy.ptz_home.reset();
    copy.ptz_names = {};
    copy.ptz_focus = {};
    copy.ptz_zoom = {};
    copy.ptz_zoom_at = {};
    copy.ptz_focus_map = {};
    copy.ptz_focus_box = {};
    copy.ptz_focus_oval = {};
    copy.input_name.clear();
    copy.background_input_name.clear();
    copy.item_a.reset();
    copy.item_b.reset();
    copy.background_item_a.reset();
    copy.background_item_b.reset();
    copy.obs_refusal.reset();
    copy.capture_window.reset();
    copy.crop_fraction.reset();
    copy.mask_image.reset();
    copy.mask_line_images.reset();
    copy.scroll_page.reset();
    copy.generated_image.reset();
    return copy;
}

}  // namespace

ShotEditPair shot_edit_pair(Shot after, const Shot& before) { return {std::move(after), before}; }

EditCommit edit_changes(const std::optional<Shot>& snapshot, const Shot& edited) {
    // With nothing to compare against, the shot counts as changed.
    if (!snapshot) return {true, false};
    if (snapshot->custom_stack != edited.custom_stack) return {true, true};
    return {!same_placement(snapshot->placement, edited.placement) || !(snapshot->crop == edited.crop), false};
}

EditCommitFrame edit_commit_step(EditCommitState& state, const Shot& edited, EditFocus focus, bool pointer_down,
                                 Clock::time_point now) {
    EditCommitFrame out;
    // Limits commits while words are typed. After a commit at 0 ms, a change at 100 ms waits and
    // asks for a repaint 160 ms later, and the frame at 260 ms commits it. The dirty flag stays
    // set meanwhile, so the edit is not lost.
    if (focus == EditFocus::Words && state.last_commit && state.dirty && now - *state.last_commit < words_interval) {
        out.repaint_after = words_repaint;
        return out;
    }
    // A held pointer or focus in another kind of field also leaves the state dirty, so the whole
    // drag or entry becomes one commit afterwards.
    if (pointer_down || !state.dirty || focus == EditFocus::OtherField) return out;
    if (focus == EditFocus::Words) state.last_commit = now;
    out.commit = edit_changes(state.snapshot, edited);
    const bool person_band = edited.source_type == show::SourceType::LowerThird && edited.band_of && !edited.backing;
    // The ids must match, or the pair would join two different shots. It is built before the
    // snapshot is overwritten, because it needs the old one as its "before".
    if (person_band && state.snapshot && state.snapshot->id == edited.id)
        out.band_edit = shot_edit_pair(edited, *state.snapshot);
    state.snapshot = edited;
    state.dirty = false;
    return out;
}

namespace ui {

bool shot_changed_since_snapshot(const Shot& shot, const Shot& snapshot) { return !(normalised(shot) == normalised(snapshot)); }

}  // namespace ui

}  // namespace app
