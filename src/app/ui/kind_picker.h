#pragma once
// The draft's kind drop-down: the place to start until a kind is chosen. A click on any enabled
// entry is a pick, the draft's preset kind included, so that choosing it starts the draft.
#include "private_obs/input_kind_candidates.h"
#include "show_records/source_kinds.h"

#include <optional>
#include <string>
#include <vector>

namespace app::ui {

// The groups of input kinds that some shot kinds need from OBS; all offered until OBS has said.
struct OfferedKindGroups {
    bool camera = true;
    bool screen_capture = true;
    bool ndi = true;
    bool title = true;  // titles and lower thirds
    bool operator==(const OfferedKindGroups&) const = default;
};
// The groups that the input kinds a connected OBS offers make up.
OfferedKindGroups offered_kind_groups(const obs::InputKindMap& kinds);

struct KindPickerInputs {
    bool kind_chosen = false;
    show::SourceType kind = show::SourceType::Video;
    bool audio_row = false;         // the show's AUDIO row takes sound files only
    bool private_obs_mode = true;   // the private OBS offers no NDI sources
    float width = 180;
    OfferedKindGroups offered;
    bool portrait_show = false;     // a 9:16 show has no screen captures yet
    bool whole_layout = false;      // the row may take a whole layout: "▦ Layout group…" ends the list
};

// What the list answered this frame: a kind, or the layout group entry.
struct KindPick {
    std::optional<show::SourceType> kind;
    bool layout_group = false;
};

// One entry of the list: whether it can be picked, and why not when it can't.
struct KindEntry {
    show::SourceType kind = show::SourceType::Video;
    bool enabled = true;
    std::string hover;  // empty for an enabled entry
};
// The list's entries in its order, each with its rule applied.
std::vector<KindEntry> kind_picker_entries(const KindPickerInputs& in);

// The kinds the list offers, in its order.
std::vector<show::SourceType> kind_picker_kinds(bool private_obs_mode);
// The kind's label in the list.
std::string kind_label(show::SourceType kind);
// Draws the picker; answers the kind picked this frame, if one was.
KindPick kind_picker(const KindPickerInputs& in);

}  // namespace app::ui
