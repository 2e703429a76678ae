#pragma once
// The box editor's rows around its picture: the tool bar (Place, Crop, Mask, the current tool's
// reset, Fill screen and the name band's Banner), the box options (the frame's shape, a person
// moving with their name, the box's place) and the opacity row.
#include "app/ui/box_editor_model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace app::ui {

// What the tool bar goes by, taken from the picture before it draws.
struct PipToolBarFacts {
    bool narrow = false;
    std::string selected_label;  // the selected box's name (shown first outside the narrow layout)
    bool place_locked = false;
    bool fills_frame = false;
    bool slideshow = false;
    bool crop_possible = false;
    bool mask_possible = false;
};

// The facts of the picture's selected box (a picture without one: every tool off).
PipToolBarFacts pip_tool_bar_facts(const PipPicture& picture, bool narrow);

// The name band the "🏷 Banner" button opens: the selected person's band, else the first band
// item of the picture; its index among the items.
std::optional<std::size_t> pip_banner_item(const PipPicture& picture);

// Why the box stays where it is and how to move it, for a box the Place tool cannot move.
const char* place_locked_hover(bool fills_frame);

// The crop tool's hover text for a box that may be cropped.
std::string crop_tool_hover(const PictureItem* item);

// The tool bar. A click on an enabled tool makes it the current one; the resets, Fill screen and
// Banner act on the selected box. `banner` gets the band shot's row and place.
void pip_tool_bar(PipPicture& picture, const PipToolBarFacts& facts,
                  std::optional<std::pair<std::size_t, std::size_t>>& banner);

// "Keep frame shape ({})" (or the join card's fixed "Keeps the card's shape"), "Move together"
// when the picture has a name band, and the selected box's place in percent of the canvas.
void pip_box_options(PipPicture& picture);
// "  {x}%, {y}%  ·  {w}×{h}%" of a box.
std::string box_place_text(const show::NormRect& rect);

// "Opacity:", its slider (off for a box that stands for a whole layer) and the percentage.
void pip_opacity_row(float& opacity, bool one_shot);

}  // namespace app::ui
