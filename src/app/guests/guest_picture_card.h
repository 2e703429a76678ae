#pragma once
// A guest larger than their tile, shown while the pointer rests on a tile of the Live guests row
// or a Spotlight seat: a 384 × 216 black box with the guest's picture fitted into it (or the
// state in words), the title under it and an optional hint.
#include "app/ui/still_texture.h"

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GuestPictureCard {
    std::optional<StillTexture> picture;
    ImVec2 uv_min{0, 0}, uv_max{1, 1};  // the part of the texture shown
    std::string placeholder;            // in the box when there is no picture
    std::string title;
    std::optional<std::string> hint;
};

inline const ImVec2 guest_card_box{384, 216};

// The picture's size in the box: fitted, never cropped or stretched (a side of 0 counts as none).
ImVec2 guest_card_picture_size(std::uint32_t width, std::uint32_t height);

// Draws the card at the cursor, top to bottom.
void guest_picture_card(const GuestPictureCard& card);

}  // namespace app
