#pragma once
// The one undo step of a cue: what the cue (and a layout group the same change rewrote) held
// just before an operation overwrote it.
#include "app/cues/rundown.h"
#include "app/show/layout_group.h"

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

}  // namespace app
