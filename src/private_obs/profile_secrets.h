#pragma once
// The private OBS's profile holds no stream key at rest. OBS keeps the previous "service.json"
// as "service.json.bak" whenever it saves the stream service, so after the key is taken back
// the backup still holds it; and the files that hold a secret (the service files, and
// "global.ini" or obs-websocket's "config.json" with the WebSocket password) are the user's alone.
#include "base/result.h"

#include <filesystem>

namespace private_obs {

// Blanks the key of every "service.json*" beside the profile's basic.ini except the live
// "service.json" itself (a file that can't be read as JSON goes), and makes those files,
// global.ini and config.json 0600. `live_too`: blanks "service.json" as well (only while OBS
// isn't running, since OBS rewrites it from what it holds).
korvane::Result<void> secure_profile_secrets(bool live_too);

}  // namespace private_obs
