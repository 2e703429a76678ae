#pragma once
// The one undo step of a cue: what the cue (and a layout group the same change rewrote) held
// just before an operation overwrote it, and the Edit menu's item that puts it back.
#include "app/show/rundown.h"
#include "show_records/live/layout_group.h"
#include "show_records/live/layers.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// A layout group as it was: its name and its parts.
struct CueUndoGroup {
    ShotId id;
    std::string name;
    std::vector<GroupPart> parts;
    bool operator==(const CueUndoGroup&) const = default;
};

struct CueUndo {
    std::vector<CuePick> picks;
    std::string label;
    std::string note;  // what the operation changed; ends both status lines
    std::optional<CueUndoGroup> group;
    ShotId cue_id;
    bool operator==(const CueUndo&) const = default;
};

// A shot deleted from its row, kept so an undo step that shows it can put it back where it was.
struct RemovedShot {
    std::size_t row = 0;
    std::size_t index = 0;
    Shot shot;
};

// What Edit › Undo shows: its label, the text on hover and whether it can be clicked.
struct CueUndoItem {
    std::string label;
    std::string hover;
    bool enabled = false;
    bool operator==(const CueUndoItem&) const = default;
};

// `cue_name` is the name of the step's cue, none when there is no step or its cue has gone.
CueUndoItem cue_undo_item(const std::optional<std::string>& cue_name, const std::string& note, bool build_rules);

}  // namespace app
