#pragma once
// Where a click on a monitor aims a PTZ camera's shot: on Preview the next shot is reframed
// (pushed in to 1.5–2× around the point), on Program the live picture glides to a view around
// the point. Points and rectangles are parts (0..1) of the canvas or of the camera's picture.
#include <array>

namespace app {

struct NormRect {
    float x = 0, y = 0, w = 1, h = 1;
};

// The click point in the shot's whole picture: `point` on the canvas, the shot placed at
// `placement`, shown at `zoom` around `centre`.
std::array<float, 2> point_in_shot(std::array<float, 2> point, NormRect placement, float zoom,
                                   std::array<float, 2> centre);

struct Reframe {
    float zoom = 1;
    std::array<float, 2> centre{0.5f, 0.5f};
};
// A Preview click: the zoom raised into 1.5..2 and the centre that puts `in_shot` in the middle
// as far as the picture's edges allow.
Reframe preview_reframe(std::array<float, 2> in_shot, float zoom);

struct LiveView {
    std::array<float, 2> origin{0, 0};
    float size = 1;
};
// A Program click: the new view of the camera's picture (origin and side) for a shot at `zoom`
// around `centre`, the point `in_camera` in the camera's picture.
LiveView program_live_view(std::array<float, 2> in_camera, float zoom, std::array<float, 2> centre);

}  // namespace app
