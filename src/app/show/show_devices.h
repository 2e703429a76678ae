#pragma once
// The cameras and microphones a show's shots use, one group per device, each with the shots
// that use it: what the Hardware tab lists and points at this computer's devices.
#include "show_records/live/layers.h"

#include <cstddef>
#include <string>
#include <vector>

namespace hardware {

struct ShowDeviceShot {
    std::string shot_name;
    std::size_t row = 0;    // the layer row
    std::size_t index = 0;  // the shot within the row
    bool camera_mic = false;  // a camera shot's own microphone
    bool operator==(const ShowDeviceShot&) const = default;
};

struct ShowDevice {
    std::string device_id;
    std::string label;        // the first shot that uses the device itself, else "{} mic"
    std::string device_name;  // as the show recorded it; may be empty
    std::vector<ShowDeviceShot> uses;
    bool is_mic = false;
};

// In the order the devices are first met, row by row and shot by shot. A use without a device
// identifier is left out: there is nothing to point at another device.
std::vector<ShowDevice> show_devices(const std::vector<app::Layer>& rows);

}  // namespace hardware
