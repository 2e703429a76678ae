#pragma once
// The Look, Play, Audio and Output tabs of a shot's Properties. Each edits the shot in place; what
// needs OBS or the show goes to the requests, which the caller carries out after drawing.
#include "app/desk_hooks/level_action.h"
#include "app/build/arrange_selection.h"
#include "show_records/live/layers.h"
#include "app/show/show_model.h"
#include "app/ui/mask_controls.h"
#include "settings/meter_decay.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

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
    std::size_t outlined = 0;                      // the boxes outlined together with this one
    bool portrait_room = false;                    // a tall picture is made beside the wide one
    std::optional<bool> part_in_portrait;          // the row's part is in the 9:16 picture (when the row plays one)
    float box_strip_height = 0;                    // the box editor's strip, when it edits this shot
    std::optional<std::string> band_part_name;     // a lower third naming a part of its group: that part's name
    std::optional<std::pair<std::size_t, std::size_t>> shot_place;  // the shot's (row, index)
    // Sound.
    bool stacking = false;  // another source sounds on the same bus at once
    bool on_air = false;
    const std::optional<std::vector<NamedDevice>>* microphones = nullptr;
    // The Level section as the audio desk draws it, with its check, warnings and levelling: the
    // new volume when its fader moved (none: the tab has no Level section).
    std::function<std::optional<float>(const Shot&, const LevelSourceReading&, ::settings::MeterDecay,
                                       std::optional<LevelAction>&)>
        level_section;
    std::optional<float> input_level_db;  // what the shot's input sends now
    ::settings::MeterDecay meter = ::settings::MeterDecay::Fast;
};

struct TabRequests {
    bool placement_changed = false;
    std::optional<bool> mono;  // "Mono" changed: the new value (its owner writes the field)
    std::optional<ArrangeAction> arrange;
    bool open_portrait_place = false;       // "📐 Place it…"
    std::optional<bool> in_portrait;        // "In the 9:16 picture" changed
    std::optional<std::array<float, 4>> box_strip;  // x, y, w, h reserved for the box editor
    bool mic_changed = false;               // the paired microphone was chosen or dropped
    bool microphones_wanted = false;        // the microphone list, again
    bool solo_or_cue = false;               // "🔊⚠ Also live with another audio source"
    std::optional<LevelAction> level_action;  // "🎙 Check again" or "🎚 Set level"
    std::optional<std::pair<std::size_t, std::size_t>> content_editor;  // a band to open the Content editor on
};

// The "▣ n parts selected" (or bands) header of boxes outlined together, with its "✕", and,
// outside band mode, the rows that arrange them against this one.
void multi_selection_rows(const Shot& shot, std::size_t outlined, std::optional<ArrangeAction>& request);
// The microphone that rides a camera shot: chosen from OBS's list, or none.
void mic_rides_shot_panel(Shot& shot, const std::optional<std::vector<NamedDevice>>* microphones, TabRequests& requests);

void properties_look_tab(Shot& shot, const TabFacts& facts, TabRequests& requests);
void properties_play_tab(Shot& shot, const TabFacts& facts);
void properties_audio_tab(Shot& shot, const TabFacts& facts, TabRequests& requests);
void properties_output_tab(Shot& shot, const TabFacts& facts);

}  // namespace app::ui
