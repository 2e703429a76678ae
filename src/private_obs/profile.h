#pragma once
// Prepares the private OBS's configuration before every launch: first-run and update dialogs
// off, the OpenGL renderer, the profile and scene collection "Korvane", the replay buffer on in
// Simple output mode, and obs-websocket on a free port with a password. Only the keys named
// here are forced; every other setting, the user's changes included, stays.
#include "base/result.h"
#include "private_obs/websocket_config.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace private_obs {

// global.ini's LastVersion for an OBS version: major << 24 | minor << 16 | patch.
std::uint32_t last_version_number(std::string_view obs_version);

// Writes the configuration for the OBS in use (the pinned install, else the system obs at
// `system_obs`) and answers the obs-websocket port and password it will listen with.
// "Korvane's OBS isn't installed." when there is no OBS to prepare for.
korvane::Result<WebsocketAccess> prepare_profile(const std::filesystem::path& system_obs);

}  // namespace private_obs
