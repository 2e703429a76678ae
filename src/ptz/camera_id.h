#pragma once
// Who a USB camera is: the key every PTZ map uses, and the parser that reads it from the device
// identifier a camera shot stores. On Linux a capture device names itself by its /dev/videoN (or
// a /dev/v4l/by-id link to it); the id then comes from the USB device behind it in sysfs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace ptz {

struct UsbCameraId {
    std::uint32_t location_id = 0;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    bool operator==(const UsbCameraId&) const = default;
    auto operator<=>(const UsbCameraId&) const = default;
};

inline constexpr UsbCameraId STAND_IN_ID{0x53544E44, 0xF5F5, 0x0001};
inline constexpr std::string_view stand_in_ref = "korvane-ptz-stand-in";

// 32-bit FNV-1a of the bytes, 1 in place of 0.
std::uint32_t location_hash(std::string_view bytes);

// The camera a capture device identifier names, or none. `sysfs` is the root the video devices
// are looked up under ("/sys" unless given); `stand_in` whether the simulated camera exists.
std::optional<UsbCameraId> usb_camera_id(std::string_view device, bool stand_in,
                                         const std::filesystem::path& sysfs = "/sys");
// The same with the process's simulated camera.
std::optional<UsbCameraId> usb_camera_id(std::string_view device);

// The USB device folder in sysfs behind a video device name ("video0"), or none.
std::optional<std::filesystem::path> usb_device_of_video(std::string_view video_name,
                                                         const std::filesystem::path& sysfs = "/sys");
// The camera id of a USB device folder in sysfs (its idVendor, idProduct and port path).
std::optional<UsbCameraId> camera_id_of_usb_device(const std::filesystem::path& usb_device);

}  // namespace ptz

template <>
struct std::hash<ptz::UsbCameraId> {
    std::size_t operator()(const ptz::UsbCameraId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(id.location_id) << 32) | (std::uint64_t(id.vendor_id) << 16) |
                                          id.product_id);
    }
};
