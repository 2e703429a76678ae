#pragma once
// The box editor's crop and mask handles: where they sit on the selected box's picture and what a
// drag of each does to its crop or its mask's fit. The drawing (app/ui/box_editor.cpp) measures
// the screen and calls these. A movement that is not a number moves nothing.
#include "app/ui/mask_outline.h"
#include "app/ui/picture_geometry.h"
#include "show_records/crop_fit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// ---- crop ------------------------------------------------------------------------------------

inline constexpr float crop_handle_half = 9;  // half the thickness of every crop handle, in points

// The kept window K on screen: the picture rectangle P less the crop's sides.
ScreenRect crop_kept_window(const ScreenRect& picture, const show::CropFraction& crop);

struct CropHandleArea {
    show::CropHandle handle;
    ScreenRect rect;
};
// The eight handle areas in the order they are registered ("cl" … "crb"): edges first, the
// corners later so they lie on top where they overlap.
std::array<CropHandleArea, 8> crop_handle_areas(const ScreenRect& kept);
// The point a handle is grabbed at: the middle of an edge, or the corner itself.
ScreenPoint crop_handle_point(const ScreenRect& kept, show::CropHandle handle);
// K shrunk by the handles' half thickness; none unless more than 1 point wide and high.
std::optional<ScreenRect> crop_move_area(const ScreenRect& kept);

// The crop after the kept window was slid (dx, dy) points over a picture drawn `picture_w` ×
// `picture_h` points: same size, never past the picture's edge.
show::CropFraction crop_after_move(const show::CropFraction& crop, float dx, float dy, float picture_w,
                                   float picture_h);

// Keeping the frame's shape while a handle is dragged: the source's size in pixels and the
// canvas's aspect.
struct CropRefit {
    std::uint32_t source_w = 0;
    std::uint32_t source_h = 0;
    float aspect = 16.0f / 9.0f;
};

// The crop after a handle was dragged (dx, dy) points: its sides move, the result is brought to
// the normal form (5 % always kept), then re-fitted to the frame's shape when `refit` is given.
show::CropFraction crop_after_handle(const show::CropFraction& crop, show::CropHandle handle, float dx, float dy,
                                     float picture_w, float picture_h, const std::optional<CropRefit>& refit);

// ---- mask ------------------------------------------------------------------------------------

// The turn a pointer at (dx, dy) points from a mask's centre asks for, in degrees within
// (−180, 180]: multiples of 45 pull within 3 degrees, else whole degrees; 0 within 1 point of the
// centre. `side` is set while the turn handle stands on the side the shape faces.
float turn_angle(bool side, float dx, float dy);

// Where the turn handle stands for the shape and fit over the picture P inside the area F.
struct TurnHandle {
    ScreenPoint centre;  // the mask's centre c
    ScreenPoint edge;    // where the stalk leaves the shape
    ScreenPoint at;      // the handle's point
    bool side = true;    // set: in the direction the shape faces; clear: behind it
};
TurnHandle mask_turn_handle_place(show::MaskShape shape, const show::MaskFit& fit, const ScreenRect& picture,
                                  const ScreenRect& area);

// The size after the corner dot was dragged (dx, dy) points on a picture Pw × Ph: 0.05..1.
float mask_size_after_drag(float size, float dx, float dy, float picture_w, float picture_h);
// The centre after the shape's body was dragged: each part held to −0.5..0.5.
void mask_move_after_drag(show::MaskFit& fit, float dx, float dy, float picture_w, float picture_h);

}  // namespace app
