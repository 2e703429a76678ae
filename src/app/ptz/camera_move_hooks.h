#pragma once
// The staging desk's PTZ hooks, answered by the App's camera moves: the light-sweep cover of a
// TAKE and the cameras that move once a TAKE took their placeholders.
#include "app/desk_hooks/cue_port.h"
#include "app/ptz/camera_moves.h"
#include "app/desk_hooks/staging_port.h"

namespace app {

// The staging answers of the App and the dev tool: the cue desk's, and the cameras' moves.
class CameraMoveHooks : public CueAnsweringHooks {
public:
    CameraMoves* camera_moves = nullptr;

    bool cover_running() const override { return camera_moves && camera_moves->cover_running(); }
    bool cover_waits_for_take() const override { return camera_moves && camera_moves->cover_waits_for_take(); }
    bool covered_take_pending() const override { return camera_moves && camera_moves->covered_take_pending(); }
    void open_cover_on_take() override {
        if (camera_moves) camera_moves->open_cover_on_take();
    }
    bool light_sweep_wanted() const override { return camera_moves && camera_moves->cover_wanted(); }
    void start_light_sweep() override {
        if (camera_moves) camera_moves->start_cover();
    }
    void end_live_moves() override {
        if (camera_moves) camera_moves->end_live_moves();
    }
    void take_reached_obs() override {
        if (camera_moves) camera_moves->take_reached_obs();
    }
    void move_uncovered_cameras(const std::vector<std::pair<ShotId, std::uint8_t>>& moves) override {
        if (camera_moves) camera_moves->move_uncovered_cameras(moves);
    }
};

}  // namespace app
