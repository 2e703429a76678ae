#pragma once
// A cue's one undo step as kept: what the cue (and a layout group the same change rewrote) held
// just before an operation overwrote it, and the deleted shots it may bring back.
#include "app/show/rundown.h"
#include "show_records/live/layout_group.h"
#include "show_records/live/layers.h"

#include <cstddef>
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

}  // namespace app
