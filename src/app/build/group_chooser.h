#pragma once
// "Choose a layout" for a row (a shot, an empty group or one of the twelve guest layouts as
// small pictures) and the body of the "📐 Apply Layout…" window (PiP side, and the guest picker
// when a layout has fewer guest boxes than the show has guests). Both only answer what was
// chosen; the caller acts on it after drawing.
#include "show_records/live/guest_layouts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

struct GroupChooserChoice {
    bool shot = false;
    bool empty_group = false;
    bool more_options = false;
    std::optional<std::size_t> layout;  // a guest layout's index
};

// What the chooser shows of the show: the PiP side, the groups of each guest layout (by index)
// and the show's current layout.
struct GroupChooserFacts {
    show::PipOrientation orientation = show::PipOrientation::Right;
    std::vector<std::size_t> groups_of_layout;
    std::optional<std::size_t> current;
    bool lone_shot = true;  // "▶ A shot" is offered
};
GroupChooserChoice group_chooser(const GroupChooserFacts& facts);

// One guest layout in the chooser for a new group, 110 × 95: its diagram, "×{}" with the show's
// groups of it, and its name; true when clicked.
bool guest_layout_tile(const GuestLayout& layout, show::PipOrientation orientation, bool selected, std::size_t groups);

// One layout as a clickable picture (124 points wide), framed when it is the show's current
// layout; sets `chosen` when it is clicked.
void layout_thumbnail(std::size_t index, show::PipOrientation orientation, bool current,
                      std::optional<std::size_t>& chosen);

// A guest row the picker may offer: its guest number and the row's name.
struct GuestRowChoice {
    std::uint32_t number = 1;
    std::string name;
};

struct ApplyLayoutAnswer {
    bool apply = false;
    bool cancel = false;
};

// The window's content. Without a pending layout: the PiP side; with one, the guest check boxes
// (ticking adds to `picked_guests`, unticking removes), then "Apply" and "Cancel".
ApplyLayoutAnswer apply_layout_window(GuestLayoutState& layouts, const std::vector<GuestRowChoice>& guests);
// "Apply" (while something is ticked) and "Cancel".
ApplyLayoutAnswer apply_layout_buttons(bool can_apply);

}  // namespace app::ui
