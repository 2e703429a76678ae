#pragma once
// The PTZ status chip: where a camera points, that it is live, or that it is out of reach. The
// Feeds tab's camera row and the Properties "Feed:" row draw it; its rectangle is the tour's
// "ptz_status" anchor (a failure's is not).
#include "app/ui/tour_anchors.h"
#include "ptz/ptz_thread.h"

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct PtzChip {
    std::string text;
    std::uint32_t colour = 0;  // 0xRRGGBB; 0 for the default text colour
    std::string hover;
    bool is_failure = false;  // drawn, but no tour anchor
    bool operator==(const PtzChip&) const = default;
};
// `failure` is the camera's failure when it had pan and tilt before it failed; `state` its report.
std::optional<PtzChip> ptz_chip(const std::optional<std::string>& failure, const std::optional<ptz::PtzCameraState>& state,
                                bool live, bool moving_live);

// Draws the chip on the current line; the rectangle to note as "ptz_status", none for a failure.
std::optional<AnchorRect> draw_ptz_chip(const PtzChip& chip);

}  // namespace app
