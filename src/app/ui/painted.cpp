/*
 * Draws shared panel pieces straight into ImGui's current window or a given draw list, and works
 * out the colours and texture coordinates they need. The functions keep no state between frames,
 * so what they show follows from their arguments and the current ImGui style. The icon and the
 * chip take room in the layout, while the empty Build picture paints inside the rectangle it is
 * given and leaves the layout cursor alone.
 */
#include "app/ui/painted.h"

#include "app/ui/widgets.h"
#include "ui/colors.h"
#include "ui/fonts.h"

#include <algorithm>
#include <cmath>

namespace app {

void paint_icon(IconKind kind, ImVec4 color, float side) {
    // The position has to be read before `Dummy`, which reserves the square and moves the cursor
    // past it.
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(side, side));
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 c(pos.x + side / 2, pos.y + side / 2);
    const float r = 0.42f * side;
    // The stroke grows with the icon but never drops under 1.4: a side of 30 gives 4, and a side
    // of 9 would give 1.2 and is held at 1.4.
    const float width = std::max(side / 7.5f, 1.4f);
    const ImU32 col = ImGui::GetColorU32(color);
    // Icon points are given in units of `r` from the centre, with y pointing down. For a side of
    // 100, `r` is 42, so (-0.5, 0.5) lands 21 left of the centre and 21 below it.
    auto at = [&](float x, float y) { return ImVec2(c.x + x * r, c.y + y * r); };
    auto stroke = [&](float x1, float y1, float x2, float y2) { list->AddLine(at(x1, y1), at(x2, y2), col, width); };
    switch (kind) {
    case IconKind::Check:
        stroke(-0.85f, 0.05f, -0.2f, 0.72f);
        stroke(-0.2f, 0.72f, 0.88f, -0.68f);
        break;
    case IconKind::Warning:
        stroke(0, -0.95f, -0.95f, 0.72f);
        stroke(-0.95f, 0.72f, 0.95f, 0.72f);
        stroke(0.95f, 0.72f, 0, -0.95f);
        stroke(0, -0.28f, 0, 0.26f);
        break;
    case IconKind::Cross:
        stroke(-0.7f, -0.7f, 0.7f, 0.7f);
        stroke(0.7f, -0.7f, -0.7f, 0.7f);
        break;
    case IconKind::Ring: list->AddCircle(c, 0.72f * r, col, 24, width); break;
    }
}

bool state_chip_button(const std::string& first, const std::string& second, float width, int state, bool emphasis,
                       const char* tooltip) {
    using colors::rgb;
    const ImVec4 fill = state == 2 ? ImVec4(0, 0, 0, 0) : rgb(0x313244);
    ImVec4 outline = rgb(0x45475a), text = rgb(0xcdd6f4);
    // `emphasis` counts only in state 0; the other two states choose their colours without looking
    // at it.
    if (state == 0 && emphasis) outline = rgb(0x6b3444), text = rgb(0xf38ba8);
    if (state == 1) text = rgb(0x6c7086);
    if (state == 2) outline = rgb(0x313244), text = rgb(0x585b70);
    // The three button colours are the same so that the chip doesn't light up under the pointer or
    // while pressed.
    ImGui::PushStyleColor(ImGuiCol_Button, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, fill);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, fill);
    ImGui::PushStyleColor(ImGuiCol_Border, outline);
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    // The button is passed as enabled in every state, so the answer alone doesn't say the chip was
    // usable. A caller that acts on a click has to look at `state` too.
    const bool clicked = ui::button(first + " " + second, true, tooltip, ImVec2(width, 26));
    // Recorded frames tell a chip that only explains itself from one that acts.
    if (auto* rec = ui::recorder(); rec && !rec->items.empty()) rec->items.back().enabled = state == 0;
    ImGui::PopStyleVar();
    // The count must match the five colours pushed above, or the style would leak into later
    // widgets.
    ImGui::PopStyleColor(5);
    if (state != 0 && ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_NotAllowed);
    return clicked;
}

ImVec4 layer_accent(const std::optional<show::LayerRole>& role, const std::optional<std::string>& group) {
    using colors::rgb;
    // A role decides the colour by itself; the group name is looked at only when there is no role.
    if (role) return std::holds_alternative<show::LayerRole::ScreenShare>(role->value) ? rgb(0xcba6f7) : rgb(0x89dceb);
    if (!group) return rgb(0x7f849c);
    if (*group == "Overlays") return rgb(0x585b70);
    if (*group == "Show Title" || *group == "Show Custom" || *group == "Show Background" || *group == "Show Lower Third")
        return rgb(0xcba6f7);
    return rgb(0x7f849c);
}

// Returns the top left and bottom right corners of the cut. A square area (1.0) with a still of
// ratio 2.0 gives a half width of 0.25: u runs from 0.25 to 0.75 and v over the full height. Wider
// areas cut the top and bottom instead. Both ratios must be above zero, as each can be the
// divisor.
std::pair<ImVec2, ImVec2> cover_uv(float area_ratio, float still_ratio) {
    if (area_ratio < still_ratio) {
        const float half = area_ratio / still_ratio / 2;
        return {{0.5f - half, 0}, {0.5f + half, 1}};
    }
    const float half = still_ratio / area_ratio / 2;
    return {{0, 0.5f - half}, {1, 0.5f + half}};
}

ImU32 premultiplied_colour(int r, int g, int b, int a) {
    // This also keeps the division below from meeting a zero alpha.
    if (a <= 0) return IM_COL32(0, 0, 0, 0);
    // With alpha 40, a channel of 20 becomes 127, while 110 would become 701 and is held at 255.
    auto straight = [a](int c) { return std::clamp(c * 255 / a, 0, 255); };
    return IM_COL32(straight(r), straight(g), straight(b), std::min(a, 255));
}

void paint_empty_build(ImDrawList* draw, ImVec2 min, ImVec2 size) {
    // The tiles are laid out on a grid 716 wide (558 + 158) and 272 high (174 + 98), and `s`
    // scales it. An area 200 wide gives a picture 100 wide; from 340 on it stays at 170.
    const float s = std::min(size.x / 2, 170.0f) / 716.0f;
    const ImVec2 centre(min.x + size.x / 2, min.y + size.y / 2);
    // The extra 26 is room for the word under the tiles, so that tiles and word are centred
    // together. It isn't scaled, because the word is drawn at a fixed size of 20.
    const ImVec2 top_left(centre.x - 716.0f * s / 2, centre.y - (272.0f * s + 26.0f) / 2);
    const ImU32 green = IM_COL32(166, 227, 161, 50);
    const ImU32 pink = IM_COL32(243, 139, 168, 50);
    const ImU32 grey = premultiplied_colour(75, 75, 75, 18);
    const float columns[] = {0, 186, 372, 558};
    const float rows[] = {0, 174};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            const ImVec2 a(top_left.x + columns[column] * s, top_left.y + rows[row] * s);
            const ImVec2 b(a.x + 158.0f * s, a.y + 98.0f * s);
            const ImU32 fill = row == 0 && column == 1 ? green : row == 1 && column == 0 ? pink : grey;
            draw->AddRectFilled(a, b, fill, 28.0f * s);
        }
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    const char* word = "Korvane";
    const ImVec2 word_size = font->CalcTextSizeA(20, 1e9f, 0, word);
    const float word_centre_y = top_left.y + 272.0f * s + 15.6f;
    draw->AddText(font, 20, ImVec2(centre.x - word_size.x / 2, word_centre_y - word_size.y / 2),
                  premultiplied_colour(110, 110, 110, 40), word);
}

}  // namespace app
