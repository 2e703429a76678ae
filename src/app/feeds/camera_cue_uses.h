#pragma once
// Which cues already show a camera, and whether taking it into a place would put one camera in
// two places of one cue. Read by the camera pickers, the Feeds table and the slot editor.
#include "app/show/shot_id.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ShowModel;

struct DeviceCueUse {
    std::vector<std::uint64_t> cues;      // the active rundown's cues showing the camera, in order
    std::optional<std::string> conflict;  // a shot of the camera in a cue that also shows the place
};

// Keyed by the camera's source reference. Placeholders, stage pictures and `leaving_out` itself
// do not count; a camera no cue shows is left out.
std::map<std::string, DeviceCueUse> camera_shots_by_device(const ShowModel& model, const ShotId& leaving_out);

// Only the cameras that would conflict, with the shot already holding them.
std::map<std::string, std::string> camera_conflicts(const ShowModel& model, const ShotId& leaving_out);

}  // namespace app
