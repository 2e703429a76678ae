#pragma once
// Rundowns between the live show and the file form. Saving writes every pick, camera move and
// song run by position, leaving out what names nothing; opening gives every rundown and cue a
// new identifier and drops positions that name nothing (dropped picks are counted per cue).
#include "app/show/rundown.h"
#include "show_records/live/layers.h"
#include "show_records/live/layout_group.h"
#include "show_records/cue.h"

#include <span>

namespace app {

// One cue as stored: picks as [row, index] of the first shot with the pick's identifier, or as
// the place of the layout group; camera moves by shot; song runs by shot and by the place of
// their target cue among `rundown_cues`. What is found nowhere is left out. Never fails.
show::CueSpec cue_to_spec(const Cue& cue, std::span<const Layer> layers, std::span<const LayoutGroup> groups,
                          std::span<const Cue> rundown_cues);

// One live cue from its stored form: a new identifier; picks whose position names nothing are
// dropped and counted in `dropped_picks`; camera moves that name no shot are dropped silently;
// song runs are left for rundown_from_spec. Never fails.
Cue cue_from_spec(const show::CueSpec& spec, std::span<const Layer> layers, std::span<const LayoutGroup> groups);

// One live rundown: a new identifier, its cues in order, then each cue's song runs resolved
// against the whole rundown (a run may point at a later cue); a run whose shot or target cue
// names nothing is dropped. Never fails.
Rundown rundown_from_spec(const show::CueListSpec& spec, std::span<const Layer> layers,
                          std::span<const LayoutGroup> groups);

show::CueListSpec rundown_to_spec(const Rundown& rundown, std::span<const Layer> layers,
                                  std::span<const LayoutGroup> groups);

}  // namespace app
