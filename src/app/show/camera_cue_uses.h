#pragma once
// Which cues already show a camera, and whether taking it into a place would put one camera in
// two places of one cue. Read by the camera pickers, the Feeds table and the slot editor.
#include "show_records/live/shot_id.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class ShowModel;

struct DeviceCueUse {
    std::vector<std::uint64_t> cues;      // the active rundown's cues showing the camera, in order
    std::optional<std::string> conflict;  // a shot of the camera in a cue that also shows the place
};

// A camera's source reference and its shots, each with its name, in row and slot order.
struct DeviceShot {
    ShotId id;
    std::string name;
};
using DeviceShots = std::pair<std::string, std::vector<DeviceShot>>;

// Every camera given, with the cues that show any of its shots and the first of its shots that
// shares a cue with `place_cues`; a camera no cue shows has an empty list.
std::map<std::string, DeviceCueUse> device_cue_usage(const ShowModel& model, const std::vector<DeviceShots>& devices,
                                                     const std::vector<std::uint64_t>& place_cues);
// The show's cameras, keyed by the camera's source reference, as `device_cue_usage` finds them
// for the place `leaving_out`. Placeholders, stage pictures and `leaving_out` itself do not count.
std::map<std::string, DeviceCueUse> camera_shots_by_device(const ShowModel& model, const ShotId& leaving_out);

// Only the cameras that would conflict, with the shot already holding them.
std::map<std::string, std::string> camera_conflicts(const ShowModel& model, const ShotId& leaving_out);

}  // namespace app
