#pragma once
// Which cue Build opens on entry: the operator's cue unless opening it would disturb what is on
// air, then another free cue of the active rundown; and what the status line says about it.
#include "app/show/rundown.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct BuildEntryCue {
    std::optional<ShotId> open;
    std::optional<std::string> status;  // not an error
};

// `rundown`: the active rundown's cues, none when there is no such rundown. `needs_restage`:
// opening the cue in Build would change the picture on air.
BuildEntryCue build_entry_cue(const std::vector<Cue>* rundown, const std::optional<ShotId>& preview_cue,
                              const std::optional<ShotId>& program_cue,
                              const std::function<bool(const ShotId&)>& needs_restage);

}  // namespace app
