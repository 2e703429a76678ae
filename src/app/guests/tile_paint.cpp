/*
 * Paints a person's tile straight into the current window's draw list, and builds the larger
 * tooltip picture from a card. The tile goes down back to front: ground, black picture box, still,
 * outline, then the two lines of text. The text starts where the picture box ends, so the tile's
 * height decides how much width is left for the name. Neither function tests for hovering; the
 * caller chooses when to show the tooltip.
 */
#include "app/guests/tile_paint.h"

#include "app/guests/guest_picture_card.h"
#include "app/ui/text_fit.h"
#include "ui/fonts.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// The still fitted inside the box, its aspect kept, centred.
void fit_still(ImDrawList* draw, const StillTexture& still, ImVec2 min, ImVec2 max, float rounding) {
    // A still without a texture or with a zero side draws nothing, which also keeps the scale from
    // dividing by zero.
    if (!still.id || still.width == 0 || still.height == 0) return;
    const float box_w = max.x - min.x, box_h = max.y - min.y;
    // The smaller scale wins so that both sides fit: a 100 × 100 still in a 160 × 90 box is scaled
    // by 0.9 to 90 × 90, with 35 points free left and right.
    const float scale = std::min(box_w / static_cast<float>(still.width), box_h / static_cast<float>(still.height));
    const float w = static_cast<float>(still.width) * scale, h = static_cast<float>(still.height) * scale;
    const ImVec2 at{min.x + (box_w - w) / 2, min.y + (box_h - h) / 2};
    draw->AddImageRounded(reinterpret_cast<ImTextureID>(still.id), at, ImVec2(at.x + w, at.y + h), ImVec2(0, 0),
                          ImVec2(1, 1), IM_COL32_WHITE, rounding);
}

}  // namespace

ImU32 rgb(const Rgb& colour) { return IM_COL32(colour[0], colour[1], colour[2], 255); }

void paint_person_tile(ImVec2 at, ImVec2 size, const std::optional<StillTexture>& still, const TileLook& look,
                       const std::string& label) {
    auto* draw = ImGui::GetWindowDrawList();
    const ImVec2 end{at.x + size.x, at.y + size.y};
    draw->AddRectFilled(at, end, IM_COL32(49, 50, 68, 255), 5);
    // Two points stay free above and below, and the width follows from the height: a tile 58 high
    // gets a 96 × 54 picture.
    const float picture_h = size.y - 4;
    const ImVec2 picture{at.x + 2, at.y + 2};
    const ImVec2 picture_end{picture.x + picture_h * 16 / 9, picture.y + picture_h};
    draw->AddRectFilled(picture, picture_end, IM_COL32(0, 0, 0, 255), 3);
    if (still) fit_still(draw, *still, picture, picture_end, 3);
    // ImGui centres a stroke on its path, so moving in by half the width keeps the whole outline
    // inside the tile.
    const float inset = look.outline_width / 2;
    draw->AddRect(ImVec2(at.x + inset, at.y + inset), ImVec2(end.x - inset, end.y - inset), rgb(look.outline), 5, 0,
                  look.outline_width);
    ImFont* body = fonts::font(fonts::TextStyle::Body);
    ImFont* small = fonts::font(fonts::TextStyle::Small);
    const float text_x = picture_end.x + 6;
    // In a tile too narrow for text the room left is held at 0, never negative.
    const std::string name = elide_to_width(label, std::max(end.x - text_x - 4, 0.0f), measure_with(body));
    draw->AddText(body, 12.5f, ImVec2(text_x, at.y + 3), IM_COL32(205, 214, 244, 255), name.c_str());
    draw->AddText(small, 10.5f, ImVec2(text_x, end.y - 10.5f - 4), rgb(look.text_colour), look.state_text.c_str());
}

void person_tile_preview(const char* id, const std::optional<StillTexture>& still, const TileLook& look,
                         const std::string& label, const std::string& hint) {
    ImGui::BeginTooltip();
    // Keeps the ids of the card's items apart from those of another tile's card.
    ImGui::PushID(id);
    GuestPictureCard card;
    card.picture = still;
    card.placeholder = look.state_text;
    card.title = fmt::format("{} · {}", label, look.state_text);
    if (!hint.empty()) card.hint = hint;
    guest_picture_card(card);
    ImGui::PopID();
    ImGui::EndTooltip();
}

}  // namespace app
