#pragma once
// The private OBS's profile holds no stream key at rest. OBS keeps the previous "service.json"
// as "service.json.bak" whenever it saves the stream service, so after the key is taken back
// the backup still holds it; and the files that hold a secret (the service files, and
// "global.ini" or obs-websocket's "config.json" with the WebSocket password) are the user's alone.
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace private_obs {

// A stream service's settings with every field that can hold a stream key blanked: "key" (set
// to "" even when missing), and the RTMP login's "password" and the WHIP "bearer_token" when
// present. Anything but an object is handed back as it is.
nlohmann::json settings_without_secrets(nlohmann::json settings);
// Whether any of those fields holds a text that isn't empty.
bool settings_hold_secrets(const nlohmann::json& settings);

// Blanks those fields in every "service.json*" beside the profile's basic.ini except the live
// "service.json" itself (a file that can't be read as JSON goes), and makes those files,
// global.ini and config.json 0600. `live_too`: blanks "service.json" as well: while OBS isn't
// running, or while it streams on the service it holds (a running OBS rewrites the file only
// when its service changes, as it does when the key is taken back).
korvane::Result<void> secure_profile_secrets(bool live_too);

}  // namespace private_obs
