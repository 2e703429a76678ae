#pragma once
// The connection task's view of Korvane's own private OBS on this machine: its process, its
// obs-websocket settings, its crash records, its configuration and its companion plugin.
#include "obs/connection_task.h"

#include <filesystem>
#include <optional>

namespace obs {

// `system_obs`: the system OBS to use when no pinned build is installed (/usr/bin/obs).
LocalObs private_obs_local(const std::filesystem::path& system_obs);

}  // namespace obs
