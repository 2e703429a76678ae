#include "app/show/join_card_place.h"

#include <algorithm>

namespace app {

// A join card stands in a corner of the picture, sized from the canvas and the card's shape.
show::Placement join_card_placement(Canvas canvas, std::pair<std::uint32_t, std::uint32_t> picture) {
    const float W = std::max(canvas.width, 1.0f);
    const float H = std::max(canvas.height, 1.0f);
    const float a = static_cast<float>(std::max<std::uint32_t>(picture.first, 1)) /
                    static_cast<float>(std::max<std::uint32_t>(picture.second, 1));
    if (H > W) {
        const float h = 0.24f;
        return show::Placement::Custom{20.0f / W, 0.22f, (H / W) * a * h, h};
    }
    const float h = 0.42f;
    const float w = (H / W) * a * h;
    return show::Placement::Custom{1.0f - w - 20.0f / W, 0.58f - 20.0f / H, w, h};
}

}  // namespace app
