#pragma once
// Click-to-aim on the monitors in Show: a click on Preview reframes the PTZ camera's next shot
// (its focus going along at the TAKE), a click on Program glides the live picture there; Shift
// or "◎ Focus only" turns a click into a focus change. The panes note the clicks of a pass and
// `act_on_monitor_ptz` carries them out after the panes, in a fixed order.
#include "show_records/live/shot_id.h"

#include <array>
#include <optional>

namespace app {

class CuePort;
class DeskContext;
class PtzPort;
class ShowModel;
class StagingPort;

// The toggles and the Preview reframe marker; kept until Korvane quits, "⊕ Zoom" off at start.
struct MonitorPtz {
    bool focus_only = false;
    bool zoom_on = false;
    bool preview_reframed = false;
    std::optional<ShotId> reframed_shot;
    void clear_reframe() {
        preview_reframed = false;
        reframed_shot.reset();
    }
};

struct MonitorClick {
    std::array<float, 2> point{};  // 0..1 of the canvas
    bool focus_mode = false;
};

// What the operator did on the monitors in one pass.
struct MonitorPtzClicks {
    bool toggle_focus_only = false;
    bool toggle_zoom = false;
    std::optional<MonitorClick> preview;
    std::optional<MonitorClick> program;
    bool preview_reset = false;
    bool program_reset = false;
};

// What the clicks read and move: the show, the staged shots, the cues' framings and the cameras.
struct MonitorPtzDesks {
    DeskContext& context;
    ShowModel& show;
    StagingPort& staging;
    CuePort& cues;
    PtzPort& ptz;
};

// Whether a PTZ camera that reports to Korvane is staged on the monitor (Program or Preview).
bool monitor_has_ptz_camera(const MonitorPtzDesks& desks, bool program);

// The click area over a monitor's picture and the buttons of its caption strip (rectangles as
// x0, y0, x1, y1 on screen); clicks go into `clicks`.
void draw_monitor_ptz(bool program, const std::array<float, 4>& picture, const std::array<float, 4>& caption,
                      bool reset_shown, const MonitorPtz& state, MonitorPtzClicks& clicks);

// The pass's clicks in order: the toggles, the Preview click, the Program click, the Preview
// reset, the Program reset.
void act_on_monitor_ptz(const MonitorPtzDesks& desks, MonitorPtz& state, const MonitorPtzClicks& clicks, float canvas_width,
                        float canvas_height, bool program_is_b);

}  // namespace app
