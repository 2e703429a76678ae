#pragma once
// The capture devices OBS offers for a role (cameras, NDI sources, microphones, sound outputs):
// the companion plugin lists a device property's choices without a visible source; without it,
// a hidden probe input of the role's kind is made in "Korvane Required", its property list read
// and the probe removed again. The list comes back as UiEvent::DeviceList (the role's number and
// the entries, NDI Webcam entries last).
//
//     obs::refresh_device_lists(handle, obs::InputRole::Microphone);
#include "obs/obs_handle.h"
#include "obs/ui_event.h"
#include "private_obs/input_kinds.h"

#include <vector>

namespace obs {

// Not connected: Error "Not connected to OBS". A probe that fails: Error "list devices: {}".
// A role without a list, or whose kind this OBS lacks, gets an empty list without a request.
void refresh_device_lists(ObsHandle& handle, obs::InputRole role);

// Entries that are not NDI Webcam entries first; otherwise in the order given.
std::vector<DeviceEntry> sort_capture_devices(std::vector<DeviceEntry> entries);

}  // namespace obs
