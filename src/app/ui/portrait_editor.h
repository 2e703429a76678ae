#pragma once
// The tall (9:16) canvas: its painter (background, pictures or the live tall feed, empty
// places' outlines and labels, the phone apps' areas) and the editor over it, which returns
// what the operator did as one PortraitEdit a frame and changes nothing itself.
#include "app/ui/box_editor_model.h"
#include "app/ui/portrait_edit.h"
#include "show_records/color.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct PortraitCanvas {
    ImVec2 min, size;                      // the canvas on screen
    std::vector<PictureTile> tiles;
    bool phone_areas = false;
    bool interactive = true;
    std::string prefix = "pip_tab";        // "pip_tab" or "monitor"
    std::optional<std::size_t> selected_row;
    PortraitTarget picked;                  // tag None: nothing picked
    std::optional<void*> live_picture;
    show::Rgb background{0, 0, 0};
};

void portrait_parts_list(ImDrawList* draw, const PortraitCanvas& canvas);
// `hold` keeps the area the pointer pressed until it is let go (the caller's, per canvas).
void portrait_editor(const PortraitCanvas& canvas, PointerHold& hold, PortraitEdit& edit);

// Where on screen a drag of tile `index` starts: its box's centre ("move" of a picture that does
// not fill its box, "pan" otherwise), its grip ("grip") or its corner ("size").
std::optional<ImVec2> portrait_drag_point(const PortraitCanvas& canvas, std::size_t index, std::string_view area);

}  // namespace app::ui

namespace app {

// The menu of one box, drawn inside an open pop-up (a right-click on the box): "Back to the standard place", "Centre the picture", "Fill its box" and "Fill the
// screen". A choice goes into `edit` and closes the menu. Answers whether the pointer rests on
// "Fill the screen", for the editor to light the whole frame.
bool portrait_box_menu(const PictureTile& tile, PortraitEdit& edit);
// The PiP tab's row for the selected box (none: nothing selected), on one line: "⟲ Standard
// place", "⛶ Fill frame" and "Centre", each saying why it can't be used. A click goes into `edit`.
void portrait_place_buttons(const PictureTile* tile, PortraitEdit& edit);
// Whether the box already covers the whole frame and fills it.
bool fills_the_screen(const PictureTile& tile);
// The move grip's glyph at `at`: four arms of 5.5 points, each with a two-stroke arrowhead,
// twelve strokes in #1E1E2E.
void paint_move_grip(ImDrawList* draw, ImVec2 at);

}  // namespace app
