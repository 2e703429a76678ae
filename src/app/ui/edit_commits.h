#pragma once
// When the edits made in a shot's Properties are committed to the show and OBS: never while a
// pointer button is held (a drag commits once, on release), never while a text field other than
// a lower third's words has the keyboard focus, and while the words field has it at most every
// 150 ms, the last keystroke committed by a repaint 160 ms later. Each commit says whether the
// geometry or the stacking changed since the last one.
#include "show_records/live/layers.h"
#include "app/status_line.h"

#include <chrono>
#include <optional>

namespace app {

struct EditCommitState {
    std::optional<Shot> snapshot;  // the shot as it was at the last commit
    bool dirty = false;            // a control changed the shot since
    std::optional<Clock::time_point> last_commit;  // set by commits while the words field has the focus
};

enum class EditFocus : std::uint8_t { None, Words, OtherField };

struct EditCommit {
    bool geometry_changed = false;
    bool stack_changed = false;
};

// One edit of a shot, handed on whole: the shot after it and a copy of it before.
struct ShotEditPair {
    Shot after;
    Shot before;
};
ShotEditPair shot_edit_pair(Shot after, const Shot& before);

struct EditCommitFrame {
    std::optional<EditCommit> commit;
    std::optional<std::chrono::milliseconds> repaint_after;
    // A person's name band committed since an earlier commit of it: its before and after, so
    // a change of its look can go to the other bands outlined with it.
    std::optional<ShotEditPair> band_edit;
};

// One frame of the rule for the edited shot.
EditCommitFrame edit_commit_step(EditCommitState& state, const Shot& edited, EditFocus focus, bool pointer_down,
                                 Clock::time_point now);

// What changed between the last committed shot and the edited one: without a snapshot the
// geometry always counts as changed.
EditCommit edit_changes(const std::optional<Shot>& snapshot, const Shot& edited);

namespace ui {
// Whether the two differ in anything but their identity and OBS-side fields (a NaN always differs).
bool shot_changed_since_snapshot(const Shot& shot, const Shot& snapshot);
}  // namespace ui

}  // namespace app
