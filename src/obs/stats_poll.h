#pragma once
// OBS's statistics, asked for one at a time by the frame while connected.
#include "obs/obs_handle.h"

namespace obs {

// One GetStats: ObsStatsSample with OBS's answer; silent without a connection or an answer.
void read_obs_stats(ObsHandle& obs);

}  // namespace obs
