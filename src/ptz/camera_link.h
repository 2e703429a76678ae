#pragma once
// How the "ptz" thread reaches one open camera: the camera terminal's GET and SET requests and
// its configuration descriptor. On Linux a camera goes through V4L2 controls (uvcvideo owns the
// control interface); the simulated camera answers itself; tests hand in their own.
#include "base/result.h"
#include "ptz/camera_id.h"
#include "ptz/descriptor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ptz {

// "the camera refused (0x{:08x})".
std::string refused(std::uint32_t code);

class CameraLink {
public:
    virtual ~CameraLink() = default;
    virtual korvane::Result<std::vector<std::uint8_t>> config_descriptor() = 0;
    // The controls the link itself found, in bmControls bits; none: the descriptor's are used.
    virtual std::optional<std::uint32_t> controls_found() const { return std::nullopt; }
    // A class GET request into a zeroed buffer of the control's length.
    virtual korvane::Result<void> get(const UvcTarget& target, std::uint8_t request, std::uint8_t selector,
                                      std::span<std::uint8_t> buffer) = 0;
    // SET_CUR with the control's data.
    virtual korvane::Result<void> set(const UvcTarget& target, std::uint8_t selector,
                                      std::span<const std::uint8_t> data) = 0;
    // The simulated camera: its pan/tilt moves are reported as a stand-in pose.
    virtual bool simulated() const { return false; }
};

class CameraOpener {
public:
    virtual ~CameraOpener() = default;
    // The open camera, or none when it isn't on USB here.
    virtual std::unique_ptr<CameraLink> open(const UsbCameraId& camera) = 0;
};

// The cameras of this computer: the simulated camera for STAND_IN_ID while it exists, V4L2 for
// every other.
std::unique_ptr<CameraOpener> system_cameras();

}  // namespace ptz
