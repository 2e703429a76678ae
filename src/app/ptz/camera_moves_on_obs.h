#pragma once
// The camera moves' OBS work as jobs and tasks of an OBS control handle.
#include "app/ptz/camera_moves.h"

#include <memory>

namespace obs {
class ObsHandle;
}

namespace app {

std::unique_ptr<CameraMovesObs> camera_moves_on_handle(obs::ObsHandle& handle);

}  // namespace app
