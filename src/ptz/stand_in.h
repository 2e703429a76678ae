#pragma once
// The simulated PTZ camera: a big still picture (KORVANE_PTZ_STAND_IN) of which the camera shows a
// 16:9 window that pans and tilts. The pose the OBS picture follows is kept here under a lock; the
// OBS code crops the picture to view_rect of that pose.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

namespace ptz {

// The picture KORVANE_PTZ_STAND_IN names and its size.
struct StandInPicture {
    std::filesystem::path path;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The stand-in picture when the variable names a picture whose size can be read, else none.
// Read once per process.
const std::optional<StandInPicture>& stand_in_picture();

struct ViewRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const ViewRect&) const = default;
};

class PtzStandIn {
public:
    PtzStandIn(std::filesystem::path path, float width, float height) : path_(std::move(path)), width_(width), height_(height) {}

    const std::filesystem::path& path() const { return path_; }
    float width() const { return width_; }
    float height() const { return height_; }
    // Pan and tilt in degrees.
    std::pair<float, float> pose() const;
    void set_pose(float pan, float tilt);
    // The window shown at that pose: 68° across, a positive pan moving it left and a positive
    // tilt up, held inside the picture.
    ViewRect view_rect(float pan, float tilt) const;

private:
    std::filesystem::path path_;
    float width_ = 0;
    float height_ = 0;
    mutable std::mutex lock_;
    std::pair<float, float> pose_{0.0f, 0.0f};
};

// The process-wide simulated camera, made on first use; none while no readable picture is named.
PtzStandIn* stand_in();

}  // namespace ptz
