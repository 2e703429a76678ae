#pragma once
// What the staging desk's scenarios ask of the PTZ cameras' moves: their OBS events and their
// frame, a placeholder staged, the light sweep taken as loaded, and the covered TAKE's last
// settle still of an input.
#include "app/show/staging_state.h"
#include "obs/ui_event.h"
#include "show_records/live/shot_id.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

class CameraMovesPort {
public:
    virtual ~CameraMovesPort() = default;

    // The PTZ events of the OBS layer; false for every other event.
    virtual bool take_event(obs::UiEvent& event) = 0;
    // The camera reports, the placeholders, the covered TAKE and the watches.
    virtual void upkeep() = 0;
    // Preview shows a placeholder for the camera shot instead of moving its camera, which is
    // live in Program; false when the shot has no item in the Preview scene.
    virtual bool stage_placeholder(const ShotId& shot, std::uint8_t slot) = 0;
    virtual void set_light_sweep_ready(StagingClock::time_point at) = 0;
    // The last settle still the covered TAKE holds of the input; none while no cover runs or it
    // holds none.
    virtual std::optional<obs::GreyPicture> cover_still(const std::string& input) const = 0;
};

}  // namespace app
