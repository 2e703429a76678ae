#include "ptz/stand_in.h"

#include "graphics/picture_size.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace ptz {
namespace {

std::uint32_t whole_pixels(double value) {
    // Written as a negation so that not-a-number also gives 0.
    if (!(value > 0)) return 0;
    double rounded = std::round(value);  // halves away from zero
    if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(rounded);
}

}  // namespace

std::pair<float, float> PtzStandIn::pose() const {
    std::lock_guard guard(lock_);
    return pose_;
}

void PtzStandIn::set_pose(float pan, float tilt) {
    std::lock_guard guard(lock_);
    pose_ = {pan, tilt};
}

ViewRect PtzStandIn::view_rect(float pan, float tilt) const {
    const double w_pic = width_, h_pic = height_;
    double half_width = 0.5 * w_pic;
    double by_height = 0.9 * h_pic * 16.0 / 9.0;
    double w = std::isnan(half_width) ? by_height : std::isnan(by_height) ? half_width : std::min(half_width, by_height);
    double h = w * 9.0 / 16.0;
    // Pixels per degree. A 3840×2160 picture gives w 1920, h 1080 and about 28.2 pixels per
    // degree, so x is 960 at pan 0 and reaches the left edge at pan 34.
    double ppd = w / 68.0;
    double x = std::clamp((w_pic - w) / 2.0 - pan * ppd, 0.0, std::max(0.0, w_pic - w));
    double y = std::clamp((h_pic - h) / 2.0 - tilt * ppd, 0.0, std::max(0.0, h_pic - h));
    return {whole_pixels(x), whole_pixels(y), whole_pixels(w), whole_pixels(h)};
}

const std::optional<StandInPicture>& stand_in_picture() {
    static const std::optional<StandInPicture> picture = []() -> std::optional<StandInPicture> {
        const char* path = std::getenv("KORVANE_PTZ_STAND_IN");
        if (!path || !*path) return std::nullopt;
        auto size = picture_check::picture_size(path);
        if (!size) return std::nullopt;
        return StandInPicture{path, size->first, size->second};
    }();
    return picture;
}

PtzStandIn* stand_in() {
    static PtzStandIn* camera = []() -> PtzStandIn* {
        const auto& picture = stand_in_picture();
        if (!picture) return nullptr;
        // Not deleted anywhere here, so callers may keep the pointer.
        return new PtzStandIn(picture->path, static_cast<float>(picture->width), static_cast<float>(picture->height));
    }();
    return camera;
}

}  // namespace ptz
