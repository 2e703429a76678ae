#pragma once
// The Edit menu's item that puts a cue's one undo step back.
#include "app/desk_hooks/cue_undo_step.h"

#include <optional>
#include <string>

namespace app {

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
