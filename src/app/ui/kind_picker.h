#pragma once
// The draft's kind drop-down: the place to start until a kind is chosen. A click on any enabled
// entry is a pick, the draft's preset kind included, so that choosing it starts the draft.
#include "show_records/source_kinds.h"

#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct KindPickerInputs {
    bool kind_chosen = false;
    show::SourceType kind = show::SourceType::Video;
    bool audio_row = false;         // the show's AUDIO row takes sound files only
    bool private_obs_mode = true;   // the private OBS offers no NDI sources
    float width = 180;
    bool portrait_show = false;     // a 9:16 show has no screen captures yet
    bool whole_layout = false;      // the row may take a whole layout: "▦ Layout group…" ends the list
};

// What the list answered this frame: a kind, or the layout group entry.
struct KindPick {
    std::optional<show::SourceType> kind;
    bool layout_group = false;
};

// The kinds the list offers, in its order.
std::vector<show::SourceType> kind_picker_kinds(bool private_obs_mode);
// The kind's label in the list.
std::string kind_label(show::SourceType kind);
// Draws the picker; answers the kind picked this frame, if one was.
KindPick kind_picker(const KindPickerInputs& in);

}  // namespace app::ui
