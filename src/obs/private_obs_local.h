#pragma once
// The connection task's view of Korvane's own private OBS on this machine: its process, its
// obs-websocket settings, its crash records, its configuration and its companion plugin.
#include "obs/connection_task.h"
#include "obs_crash/obs_crash.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace obs {

// `system_obs`: the system OBS to use when no pinned build is installed (/usr/bin/obs).
// `startup_grace`: how long OBS must have been connected for its crash to count as one mid-show.
LocalObs private_obs_local(const std::filesystem::path& system_obs,
                           std::chrono::seconds startup_grace = obs_crash::startup_grace);

}  // namespace obs
