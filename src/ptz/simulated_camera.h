#pragma once
// The simulated PTZ camera as the "ptz" thread holds it: a pose, a focus and an autofocus flag,
// a fixed configuration descriptor, and GET answers worked out from the stand-in picture's size.
#include "ptz/camera_link.h"

#include <array>

namespace ptz {

// The simulated camera's configuration descriptor: one video-control interface (0) with a camera
// terminal (1) offering focus, zoom, pan/tilt and focus auto.
extern const std::array<std::uint8_t, 36> simulated_descriptor;

class SimulatedCamera final : public CameraLink {
public:
    // The picture's pixel size.
    SimulatedCamera(float width, float height) : width_(width), height_(height) {}

    korvane::Result<std::vector<std::uint8_t>> config_descriptor() override;
    korvane::Result<void> get(const UvcTarget& target, std::uint8_t request, std::uint8_t selector,
                              std::span<std::uint8_t> buffer) override;
    korvane::Result<void> set(const UvcTarget& target, std::uint8_t selector,
                              std::span<const std::uint8_t> data) override;
    bool simulated() const override { return true; }

    // Whole degrees either side of straight ahead that the window can move.
    std::pair<std::int32_t, std::int32_t> reach() const;
    float pan = 0;
    float tilt = 0;
    std::uint16_t focus = 400;
    bool autofocus = true;

private:
    float width_;
    float height_;
};

}  // namespace ptz
