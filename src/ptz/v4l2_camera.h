#pragma once
// A USB camera through its V4L2 controls: uvcvideo owns the camera's control interface, so the
// camera terminal's requests become the matching V4L2 controls on its /dev/videoN, and OBS's
// capture of the same device goes on undisturbed.
#include "ptz/camera_link.h"

#include <filesystem>

namespace ptz {

// The video device of the camera (the first /dev/videoN whose USB device has that id and that
// answers the control queries), opened; none when there is no such device here.
std::unique_ptr<CameraLink> open_v4l2_camera(const UsbCameraId& camera,
                                             const std::filesystem::path& sysfs = "/sys",
                                             const std::filesystem::path& dev = "/dev");

// The configuration descriptor of a USB device as sysfs holds it ("descriptors": the device
// descriptor, then the configurations), or none.
std::optional<std::vector<std::uint8_t>> sysfs_config_descriptor(const std::filesystem::path& usb_device);

}  // namespace ptz
