#pragma once
// The guest tiles at the top of the Guests tab: one tile per place of the cue open in Show that
// takes a guest, the hint for the tile chosen, and a button for each Live guest who can go there.
// Worked out afresh each frame from the show, the settings and the lineup.
#include "app/desk_hooks/live_guests.h"
#include "app/show/show_model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Cue;

struct PickerPlace {
    std::size_t row = 0;
    std::size_t index = 0;
    bool operator==(const PickerPlace&) const = default;
};

struct PickerTile {
    PickerPlace place;
    ShotId shot;
    std::string name;
    std::string input_name;  // whose still the tile shows
    bool empty = false;      // a box waiting for its guest
    std::string hover;
};

struct GuestButton {
    std::string label;  // "→ {}"
    std::string hover;
    std::string stream_id;
};

struct FeedPickerView {
    bool drawn = false;  // false: the cue has no guest place and no empty place, nothing is drawn
    std::vector<PickerTile> tiles;
    std::optional<std::size_t> chosen;  // the tile of the selection, when it still names one
    std::string guidance;               // without a chosen tile
    std::string hint;                   // with one: "{}: connected · {}" or "{}: {}"
    std::vector<GuestButton> buttons;
};

FeedPickerView guest_picker_view(const GuestView& view, const Cue& cue, const std::vector<std::string>& lineup,
                                 const std::optional<PickerPlace>& selection);

}  // namespace app
