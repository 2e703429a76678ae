#pragma once
// The built-in layouts a new group can start from (the General set: full screen, PiPs, halves,
// grids; the TTRPG set: tables with a map, a GM and players), a layout as the list of boxes it
// hands over, and where a box shot finds its rectangle again by its group's layout name.
#include "settings/saved_layout.h"
#include "show_records/source_kinds.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app::layout_shot {

struct BuiltInBox {
    std::string_view name;
    float x = 0, y = 0, w = 0, h = 0;
    settings::BoxJob job = settings::BoxJob::Any;
};

struct BuiltInLayout {
    std::string_view name;
    std::vector<BuiltInBox> boxes;
    std::string_view description;  // empty for the General set
    int pips = 0;                  // picture-in-picture boxes added after `boxes`
};

std::span<const BuiltInLayout> general_layouts();
std::span<const BuiltInLayout> ttrpg_layouts();
// The built-in layout of that exact name, in either set.
const BuiltInLayout* built_in_layout(std::string_view name);

struct PartBox {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
};
// The layout's boxes, then its PiP boxes: a row along the top (right to left) or a column down
// the right side.
std::vector<PartBox> main_plus_pips_parts(const BuiltInLayout& layout, bool pips_across_top);

// What the chooser hands over: a name and its boxes.
using LayoutChoice = settings::SavedLayout;
// A built-in layout as boxes: camera and guest boxes rounded and named, the others plain.
LayoutChoice layout_choice_for_preset(const BuiltInLayout& layout, bool pips_across_top);

// The rectangle of the box named `box` in the built-in layout named `layout` (its own boxes, not
// PiPs), else in the first saved layout of that name; none when neither has it.
std::optional<settings::Rect> layout_box_rect(std::string_view layout, std::string_view box,
                                              const std::vector<settings::SavedLayout>& saved);

}  // namespace app::layout_shot
