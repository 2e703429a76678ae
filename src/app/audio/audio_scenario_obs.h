#pragma once
// What a real OBS holds of a scripted show's sound, read back for the scenario's report.
#include <string>
#include <vector>

namespace obs {
class ObsHandle;
}

namespace app {

// Per input: "sound INPUT: volume 0.2506 muted false monitor OBS_MONITORING_TYPE_NONE" and
// "filters INPUT: NAME(KIND, on|off) SETTINGS, …" (" none" without filters). The requests the
// step queued run on their own: the lines are read until two readings agree (at most 3 s).
std::vector<std::string> scenario_audio_obs_lines(obs::ObsHandle& handle, const std::vector<std::string>& inputs);

}  // namespace app
