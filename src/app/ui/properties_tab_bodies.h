#pragma once
// The Look, Play, Audio and Output tabs of a shot's Properties. Each edits the shot in place; what
// needs OBS or the show goes to the requests, which the caller carries out after drawing.
#include "app/show/layers.h"
#include "app/ui/mask_controls.h"

#include <optional>

namespace app::ui {

struct TabFacts {
    bool cue_parts_build = false;  // Build mode with the cue-parts mode on
    bool portrait_show = false;
    bool badge_layer = false;
    bool layer_auto_advances = false;
    bool private_obs_mode = true;
    std::optional<show::Placement> layer_default_placement;
    std::optional<show::Placement> box_placement;  // the box the shot stands in, when known
    std::optional<CropContext> crop_context;       // the shot's source size with the canvas size
};

struct TabRequests {
    bool placement_changed = false;
    std::optional<bool> mono;  // "Mono" changed: the new value (its owner writes the field)
};

void properties_look_tab(Shot& shot, const TabFacts& facts, TabRequests& requests);
void properties_play_tab(Shot& shot, const TabFacts& facts);
void properties_audio_tab(Shot& shot, TabRequests& requests);
void properties_output_tab(Shot& shot, const TabFacts& facts);

}  // namespace app::ui
