#pragma once
// Which parts of the selected layout group are in the tall picture, the one part picked to move
// alone, and the panel's edits applied to the group.
#include "app/show/show_model.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// The part that alone moves in the tall picture, with its group.
struct PickedPart {
    ShotId group;
    show::LayoutPart part;
    bool operator==(const PickedPart&) const = default;
};

// One row of the parts panel.
struct TallPartRow {
    std::string name;
    show::LayoutPart part;
    bool in_portrait = true;
    bool own_place = false;
    bool holds_something = false;
};

// The panel's one edit of a frame.
struct TallPartEdit {
    struct SetInPortrait {
        show::LayoutPart part;
        bool value = false;
    };
    struct SetAllInPortrait {
        bool value = false;
    };
    struct Pick {
        std::optional<show::LayoutPart> part;  // none: unpick
    };
    struct StandardPlace {
        show::LayoutPart part;
    };
    struct SetNewPartsInPortrait {
        bool value = false;
    };
    std::variant<std::monostate, SetInPortrait, SetAllInPortrait, Pick, StandardPlace, SetNewPartsInPortrait> value;
    bool is_nothing() const { return std::holds_alternative<std::monostate>(value); }
};

// The name a part goes by ("Host", "Guest 2", "Custom 3", …).
std::string part_display_name(const show::LayoutPart& part);
// The selected layout group's parts in the order of its boxes, each "{box} · {shot}" or
// "{box} · empty"; a sound part, a name band and an empty background are left out.
std::vector<TallPartRow> selected_group_parts(const ShowModel& show, std::optional<ShotId> focused = std::nullopt);
// A name of more than 24 characters: its first 23 and "…".
std::string cut_part_name(const std::string& name);

// Applies the panel's edit: in the tall picture or out of it (a part the group lacks is added;
// taking the picked part out unpicks it), pick, standard place, the new-parts setting.
// Whether the settings changed (the caller saves them at once).
bool edit_selected_parts(ShowModel& show, std::optional<PickedPart>& picked, const TallPartEdit& edit);

}  // namespace app
