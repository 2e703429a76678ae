#pragma once
// The staging port on the real OBS control handle.
#include "app/desk_hooks/staging_obs_port.h"

#include <memory>

namespace obs {
class ObsHandle;
}

namespace app {

std::unique_ptr<StagingObsPort> staging_obs_on_handle(obs::ObsHandle& handle);

}  // namespace app
