#pragma once
// A shot's digital zoom in one show scene: cues, the monitors and the PTZ panel set the Preview
// scene's, so the picture on Program keeps its own.
#include "app/show/obs_port.h"
#include "app/show/show_model.h"

#include <array>

namespace app {

// Zoom held to 1..2 and the centre to 0..1; stored on the first shot with the id and sent to OBS
// for that scene alone, unless zoom and centre are within 0.001 of what it has there.
void set_shot_zoom(ShowModel& model, const ShotId& shot, SceneSide side, float zoom, std::array<float, 2> centre);

}  // namespace app
