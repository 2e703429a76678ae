#pragma once
// Where the "▯ Parts" window opens: beside the area it belongs to (the 9:16 monitor) on its
// left, else on its right, else under it; without that area, left of and below an anchor point.
#include <optional>

namespace app {

inline constexpr float parts_window_width = 290;

struct PartsArea {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PartsWindowSpot {
    float x = 0, y = 0;
    bool operator==(const PartsWindowSpot&) const = default;
};

PartsWindowSpot parts_window_place(const std::optional<PartsArea>& area, float screen_left, float screen_right,
                                   float anchor_x, float anchor_y);

}  // namespace app
