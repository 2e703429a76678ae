#pragma once
// A scripted show played in a real OBS: the two show scenes in studio mode ("Korvane A" on
// Program), a hidden Sources divider in each, and for every shot a colour source shown by a
// hidden item in each scene, so that staging and TAKE work on real scene items. Earlier runs'
// sources (their names begin "korvane-scenario ") are removed first.
//
//     auto [handle, events] = obs::ObsHandle::create();
//     handle->client_slot()->set(client);
//     if (auto ready = app::prepare_scenario_obs(*handle, layers, script["transition"]); !ready) ...
#include "show_records/live/layers.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace obs {
class ObsHandle;
}

namespace app {

class ShowModel;

// `transition`: the scenario's "name" and "duration_ms" (null: a cut). Fills every shot's items
// and input name.
korvane::Result<void> prepare_scenario_obs(obs::ObsHandle& handle, std::vector<Layer>& layers,
                                           const nlohmann::json& transition);
// The same for the rows of a show model.
korvane::Result<void> prepare_scenario_obs(obs::ObsHandle& handle, ShowModel& show, const nlohmann::json& transition);
// Waits until the scene jobs queued so far have run; false when they did not within `limit`.
bool wait_for_scene_jobs(obs::ObsHandle& handle, std::chrono::milliseconds limit);
// One line per show scene: its shown sources, bottom first, and which scene is on Program.
std::vector<std::string> scenario_scene_lines(obs::ObsHandle& handle);

}  // namespace app
