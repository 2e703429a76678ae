/*
 * Draws an enlarged guest picture, or words in its place, centred in a fixed box, with the title
 * and hint laid out below by ImGui. The picture is scaled by one factor for both sides, which
 * keeps its shape.
 */
#include "app/guests/guest_picture_card.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>

namespace app {

// The smaller ratio wins so that both sides fit: 1080 × 1920 gives 0.356 across and 0.1125 down,
// so 121.5 × 216.
ImVec2 guest_card_picture_size(std::uint32_t width, std::uint32_t height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float across = guest_card_box.x / w, down = guest_card_box.y / h;
    // A side of 0 gives a quotient that is no number or infinite: the other one decides.
    float s = std::min(across, down);
    if (std::isnan(across) || std::isinf(across)) s = down;
    if (std::isnan(down) || std::isinf(down)) s = across;
    // Reached with no finite factor only when both sides are 0.
    if (!std::isfinite(s)) return {0, 0};
    return {w * s, h * s};
}

void guest_picture_card(const GuestPictureCard& card) {
    // Read before Dummy moves the cursor below the box; the draw list calls use these screen
    // positions and leave the cursor alone.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end{at.x + guest_card_box.x, at.y + guest_card_box.y};
    ImGui::Dummy(guest_card_box);  // reacts to no clicks or drags
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, end, IM_COL32(0, 0, 0, 255), 4);
    if (card.picture && card.picture->id) {
        const ImVec2 size = guest_card_picture_size(card.picture->width, card.picture->height);
        // Half the spare room goes on each side: a 121.5 wide picture starts 131.25 in.
        const ImVec2 min{at.x + (guest_card_box.x - size.x) / 2, at.y + (guest_card_box.y - size.y) / 2};
        draw->AddImage(reinterpret_cast<ImTextureID>(card.picture->id), min, ImVec2(min.x + size.x, min.y + size.y),
                       card.uv_min, card.uv_max, IM_COL32_WHITE);
    } else {
        ImFont* body = fonts::font(fonts::TextStyle::Body);
        const ImVec2 text = body->CalcTextSizeA(14, FLT_MAX, 0, card.placeholder.c_str());
        draw->AddText(body, 14, ImVec2(at.x + (guest_card_box.x - text.x) / 2, at.y + (guest_card_box.y - text.y) / 2),
                      IM_COL32(0xA6, 0xAD, 0xC8, 255), card.placeholder.c_str());
        ui::record_item({"text", card.placeholder});
    }
    ui::text(card.title, std::nullopt, fonts::TextStyle::Button);
    if (card.hint) ui::weak_text(*card.hint, fonts::TextStyle::Small);
}

}  // namespace app
