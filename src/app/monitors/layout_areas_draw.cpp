// The layout areas over the Preview picture: chips and outlined boxes with their labels, shown
// while the pointer is over the picture, a click selecting the box's row.
#include "app/monitors/layout_areas.h"

#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

// Warm is tested first, though layout_area_boxes never sets it together with mauve.
ImU32 layout_area_colour(const LayoutAreaBox& box, int alpha = 255) {
    if (box.warm) return IM_COL32(250, 179, 135, alpha);
    if (box.mauve) return IM_COL32(203, 166, 247, alpha);
    return IM_COL32(137, 220, 235, alpha);
}

// Darkens the colour by strength and replaces its alpha: at 0.25 a channel of 250 drops to about
// 62.
ImU32 layout_area_tint(const LayoutAreaBox& box, float strength, int alpha) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(layout_area_colour(box));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x * strength, c.y * strength, c.z * strength, alpha / 255.0f));
}

}  // namespace

std::optional<std::size_t> draw_layout_areas(ImDrawList* draw, const std::vector<LayoutAreaBox>& boxes, float x,
                                             float y, float w, float h, bool painted) {
    if (boxes.empty()) return std::nullopt;
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    // One button covers the whole picture, and the box under the pointer is worked out separately.
    // ImGui does not accept a zero-sized button, hence the floor of 1.
    const bool clicked = ImGui::InvisibleButton("layout_areas", ImVec2(std::max(w, 1.0f), std::max(h, 1.0f)));
    if (!ImGui::IsItemHovered()) return std::nullopt;
    const auto rects = layout_area_rects(boxes, x, y, w, h);
    const ImVec2 mouse = ImGui::GetMousePos();
    const auto hovered = hovered_layout_area(rects, mouse.x, mouse.y);
    ImFont* font = fonts::font(fonts::TextStyle::Body);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& box = boxes[i];
        const auto& r = rects[i];
        // False for every box when the pointer is over none, as hovered is then empty.
        const bool hot = hovered == i;
        const ImU32 colour = layout_area_colour(box);
        const std::string label = box.as_is ? box.label : "+ " + box.label;
        ui::record_item({.kind = "layout_area", .label = label, .selected = hot});
        // Skips only the painting: the item is already recorded, and the hand cursor and the click
        // below still work.
        if (!painted) continue;
        const ImVec2 size = font->CalcTextSizeA(11, FLT_MAX, 0, label.c_str());
        if (r.chip) {
            draw->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1),
                                hot ? layout_area_tint(box, 0.35f, 89) : IM_COL32(0, 0, 0, 200), 3);
            draw->AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), colour, 3, 0, 1);
            draw->AddText(font, 11, ImVec2((r.x0 + r.x1 - size.x) / 2, (r.y0 + r.y1 - size.y) / 2), colour, label.c_str());
            continue;
        }
        if (hot) draw->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), layout_area_tint(box, 0.25f, 64), 2);
        draw->AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), colour, 2, 0, hot ? 2.5f : 1.5f);
        const float bw = r.x1 - r.x0, bh = r.y1 - r.y0;
        ImVec2 at;
        // The label goes inside only if it fits with a little margin. In a 1000 × 500 picture, a
        // box 500 × 400 is wide enough to centre it and tall enough to set it 0.28 × 400 = 112
        // below the top; a narrow box has it in the corner.
        if (bw >= size.x + 6 && bh >= size.y + 4) {
            if (bw >= 0.4f * w)
                at = ImVec2(r.x0 + (bw - size.x) / 2, bh >= 0.6f * h ? r.y0 + 0.28f * bh : r.y0 + (bh - size.y) / 2);
            else
                at = ImVec2(r.x0 + 3, r.y0 + 2);
        } else {
            // A label too big for its box is kept within the picture's width. If it is wider than
            // the picture it starts at the left edge, since std::clamp needs its lower bound not
            // to exceed the upper.
            const float right = x + w - size.x - 2;
            at.x = right < x + 2 ? x + 2 : std::clamp(r.x0, x + 2, right);
            at.y = r.y0 - size.y - 3;
            // Above the box by default, below it when that would cross the picture's top: a box 10
            // down with a label 11 high would put it at -4.
            if (at.y < y + 1) at.y = r.y1 + 3;
        }
        draw->AddRectFilled(ImVec2(at.x - 2, at.y - 1), ImVec2(at.x + size.x + 2, at.y + size.y + 1),
                            IM_COL32(0, 0, 0, 190), 2);
        draw->AddText(font, 11, at, colour, label.c_str());
    }
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // A click on the picture outside every box gives no answer, as hovered is empty.
    return clicked ? hovered : std::nullopt;
}

}  // namespace app
