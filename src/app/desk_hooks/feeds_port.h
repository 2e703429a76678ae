#pragma once
// What other desks ask of the Feeds desk: the Feeds tab and the guest tiles of the cue open in
// Show drawn, and the status chip of a device's USB camera.
#include "app/ui/ptz_chip.h"

#include <optional>
#include <string>

namespace app {

class FeedsPort {
public:
    virtual ~FeedsPort() = default;
    virtual void feeds_tab() = 0;
    virtual void feed_picker_tiles() = 0;
    // Out of reach, live, or where it points; none for another device, before its report or
    // without pan and tilt.
    virtual std::optional<PtzChip> ptz_chip_of(const std::string& device) const = 0;
};

}  // namespace app
