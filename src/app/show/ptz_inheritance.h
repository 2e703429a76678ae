#pragma once
// Shots of one USB camera share what was set for it: a camera shot takes every PTZ value it does
// not have (presets, home, per position focus, zoom, zoom point, focus map and box, names) from
// the other shots of the same camera, the first one in row and shot order winning. Values a shot
// has are never overwritten; nothing goes to OBS.
#include "show_records/live/layers.h"
#include "ptz/camera_id.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

class ShowModel;

using UsbCameraOf = std::function<std::optional<ptz::UsbCameraId>(std::string_view device)>;

// For the shot with `id`: when it is a camera shot of a USB camera, fills its unset PTZ values
// (and those of every shot with that id) from the other shots of that camera.
void inherit_ptz_settings(std::vector<Layer>& layers, const ShotId& id, const UsbCameraOf& usb_camera_of);
// The same for the live show, through its model.
void inherit_ptz_settings(ShowModel& show, const ShotId& id, const UsbCameraOf& usb_camera_of);

}  // namespace app
