#pragma once
// The scene collection Korvane's OBS starts with when it has none of its own yet: Korvane's three
// scenes, "Korvane A" the current one. obs-websocket 5.1 ends OBS (an exception nothing catches)
// when a client asks for the current program scene of an OBS that has none, and any client may
// ask the moment the WebSocket answers, before Korvane's own set-up has made its scenes.
#include "base/result.h"

#include <filesystem>
#include <string>

namespace private_obs {

// The collection's text as OBS reads it.
std::string first_scene_collection();
// Writes it unless the collection at the path holds a scene already. A file that can't be read
// as a collection is OBS's to judge: it is left as it is.
korvane::Result<void> ensure_first_scenes(const std::filesystem::path& collection);

}  // namespace private_obs
