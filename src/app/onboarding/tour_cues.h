#pragma once
// The cue a tour step or Back's replay names: the first of the current rundown with exactly that
// name; none when the rundown has no such cue (the step or action is then skipped).
#include "app/show/show_model.h"

#include <algorithm>
#include <string>

namespace app {

inline const Cue* tour_cue_named(const ShowModel& show, const std::string& name) {
    if (show.active_rundown() >= show.rundowns.size()) return nullptr;
    const auto& cues = show.rundowns[show.active_rundown()].cues;
    const auto found = std::ranges::find_if(cues, [&](const Cue& cue) { return cue.name == name; });
    return found == cues.end() ? nullptr : &*found;
}

}  // namespace app
