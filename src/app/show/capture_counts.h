#pragma once
// How many screen captures of the show wait on OBS's lists: a window known by its OBS value whose
// title is not known yet, a window known only by its title (a show made on another machine), a
// display not yet named by OBS's list. The frame asks OBS again only when these change.
#include "show_records/live/layers.h"

#include <cstdint>
#include <vector>

namespace app {

struct CaptureCounts {
    bool connected = false;
    std::uint32_t rematch = 0;        // window known, title missing
    std::uint32_t need_windows = 0;   // title known, window not found on this machine yet
    std::uint32_t need_displays = 0;  // a display chosen while OBS's display list is not known
    bool operator==(const CaptureCounts&) const = default;
};

CaptureCounts count_captures(const std::vector<Layer>& layers, bool connected, bool displays_listed);

}  // namespace app
