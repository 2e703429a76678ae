#pragma once
// The selected box's crop and mask in the box editor: the areas their handles take, what a drag
// of each does, and how they are drawn over the picture.
#include "app/ui/box_editor_handles.h"
#include "app/ui/box_editor_model.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

// Where the selected box's handles stand this frame, measured before the pointer is resolved.
struct SelectedHandles {
    ScreenRect picture;                         // P
    ScreenRect area;                            // F
    std::optional<ScreenRect> kept;             // K, in Crop mode
    std::optional<MaskOutline> outline;         // the mask's outline, in Mask mode
    std::optional<TurnHandle> turn;             // the turn handle, in Mask mode for a turning shape
    std::vector<std::pair<std::string, ScreenPoint>> grab_points;  // a name ("cl", "turn" …) and where to grab it
};

// Measures the handles and registers their areas, crop move area or mask body first.
SelectedHandles add_selected_handles(HitResolver& hits, const PipPicture& picture, const PictureItem& item,
                                     const ScreenRect& picture_rect, const ScreenRect& area);
// Applies this frame's drag of one of those areas to the selected item; true when one was dragged.
bool drag_selected_handles(PipPicture& picture, PictureItem& item, const SelectedHandles& handles,
                           const HitResult& hit, const PointerFrame& pointer);
// Draws the darkened cut, the kept window and its corner dots (Crop mode) or the mask over the
// picture (its shape and outline, and in Mask mode its handles); the mask shows in Place mode only
// as a thin guide.
void draw_selected_overlays(ImDrawList* draw, const PipPicture& picture, const PictureItem& item,
                            const ScreenRect& picture_rect, const ScreenRect& area);
// Notes a handle's area among the drawn items, so a test drags it where an operator would.
void note_handle(std::string id, const ScreenRect& area);
// The pointer's shape over a handle area, when the area is one of these.
bool handle_cursor(const std::string& hovered, bool dragged);

// Where the last frame of the box editor put the selected box's handles: each handle's name ("move",
// "cl" … "crb" in Crop mode; "body", "size", "turn" in Mask mode) and where to grab it, the
// selected box's picture rectangle P and the mask's centre while it has a turn handle.
// `box_drag_point` answers these names in Crop and Mask mode.
struct BoxEditorGrabs {
    std::vector<std::pair<std::string, ScreenPoint>> grabs;
    std::optional<ScreenRect> selected_picture;
    std::optional<ScreenPoint> mask_centre;
};
const BoxEditorGrabs& last_box_editor_grabs();
void keep_box_editor_grabs(BoxEditorGrabs grabs);

}  // namespace app::ui
