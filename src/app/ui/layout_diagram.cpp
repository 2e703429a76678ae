/*
 * Paints small pictures of layouts straight onto an ImGui draw list. For a guest layout,
 * layout_diagram works out numbered boxes, ordered for painting, and paint_box_diagram scales them
 * into a rectangle; it multiplies the box edges by the rectangle's size, so they have to be
 * fractions of the canvas. new_group_tile is a clickable tile with boxes of its own, and shares
 * the box painting and the colours with the diagrams.
 */
#include "app/ui/layout_diagram.h"

#include "app/ui/text_job.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace app {

namespace {

constexpr ImU32 diagram_background = IM_COL32(17, 17, 27, 255);
constexpr ImU32 label_colour = IM_COL32(205, 214, 244, 255);
constexpr ImU32 edited_colour = IM_COL32(120, 200, 255, 255);

// A role that is neither a guest nor a screen share counts as the host.
DiagramBoxKind kind_of(const show::LayerRole& role) {
    if (std::holds_alternative<show::LayerRole::Guest>(role.value)) return DiagramBoxKind::Guest;
    if (std::holds_alternative<show::LayerRole::ScreenShare>(role.value)) return DiagramBoxKind::Screen;
    return DiagramBoxKind::Host;
}

// One box filled, outlined in the background colour, with its label centred where it fits with
// 2 px either side.
void paint_box(ImDrawList* draw, ImVec2 p0, ImVec2 p1, ImU32 fill, const std::string& label, float text_size) {
    draw->AddRectFilled(p0, p1, fill, 1);
    draw->AddRect(p0, p1, diagram_background, 1, 0, 1);
    if (label.empty()) return;
    ImFont* font = ImGui::GetFont();
    const ImVec2 text = font->CalcTextSizeA(text_size, FLT_MAX, 0, label.c_str());
    // A label that doesn't fit is left out whole, not clipped: text 24 wide needs a box at least
    // 28 wide.
    if (p1.x - p0.x < text.x + 4 || p1.y - p0.y < text.y) return;
    draw->AddText(font, text_size, ImVec2((p0.x + p1.x - text.x) / 2, (p0.y + p1.y - text.y) / 2), label_colour,
                  label.c_str());
}

std::string new_group_tile_hover(const std::string& title) {
    return fmt::format("{}: a new group of empty boxes, each filled with anything", title);
}

}  // namespace

std::vector<DiagramBox> layout_diagram(const GuestLayout& layout, show::PipOrientation orientation, float w, float h) {
    const auto placements = guest_layout_box_placements(layout, orientation);
    std::vector<DiagramBox> boxes;
    std::uint64_t guests = 0;
    // Stops at the shorter of the two lists, so a box without a placement is left out.
    for (std::size_t i = 0; i < layout.boxes.size() && i < placements.size(); ++i) {
        const auto kind = kind_of(layout.boxes[i].role);
        const auto rect = show::normalised_rect(placements[i], w, h);
        // Guests are numbered from 1 in the layout's order, before the sort below, so a number
        // stays with its guest however large the box is. Other kinds carry 0.
        boxes.push_back({kind == DiagramBoxKind::Guest ? ++guests : 0, kind, rect.x, rect.y, rect.x + rect.w,
                         rect.y + rect.h});
    }
    const auto area = [](const DiagramBox& b) { return (b.max_x - b.min_x) * (b.max_y - b.min_y); };
    // Largest first, because later boxes are painted over earlier ones: a small inset stays
    // visible on top of a full-canvas box. The stable sort keeps boxes of equal area in layout
    // order.
    std::stable_sort(boxes.begin(), boxes.end(), [&](const auto& a, const auto& b) { return area(a) > area(b); });
    return boxes;
}

ImU32 diagram_box_colour(DiagramBoxKind kind, std::uint64_t number) {
    static constexpr ImU32 guests[] = {IM_COL32(91, 74, 128, 255), IM_COL32(62, 112, 112, 255),
                                       IM_COL32(106, 74, 110, 255), IM_COL32(58, 106, 80, 255)};
    switch (kind) {
        case DiagramBoxKind::Host: return IM_COL32(69, 90, 136, 255);
        // The four colours repeat: guest 5 gives (5 − 1) % 4 = 0, the first again. Raising 0 to 1
        // keeps the unsigned subtraction from wrapping round.
        case DiagramBoxKind::Guest: return guests[(std::max<std::uint64_t>(number, 1) - 1) % 4];
        case DiagramBoxKind::Screen: return IM_COL32(106, 90, 58, 255);
    }
    return diagram_background;
}

std::string diagram_box_label(const DiagramBox& box) {
    switch (box.kind) {
        case DiagramBoxKind::Host: return "Host";
        case DiagramBoxKind::Guest: return std::to_string(box.number);
        case DiagramBoxKind::Screen: return "Screen";
    }
    return {};
}

void paint_box_diagram(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::vector<DiagramBox>& boxes, bool labels) {
    draw->AddRectFilled(min, max, diagram_background, 2);
    const ImVec2 size(max.x - min.x, max.y - min.y);
    for (const auto& box : boxes) {
        const ImVec2 p0(min.x + box.min_x * size.x, min.y + box.min_y * size.y);
        const ImVec2 p1(min.x + box.max_x * size.x, min.y + box.max_y * size.y);
        paint_box(draw, p0, p1, diagram_box_colour(box.kind, box.number), labels ? diagram_box_label(box) : "", 10);
    }
}

// Repeats every five boxes: index 0 has the host colour, 1 to 4 the guest colours, 5 the host's
// again.
ImU32 tile_box_colour(std::size_t index) {
    if (index % 5 == 0) return diagram_box_colour(DiagramBoxKind::Host, 0);
    return diagram_box_colour(DiagramBoxKind::Guest, index % 5);
}

bool new_group_tile(float diagram_w, float diagram_h, const std::vector<TileBox>& boxes, const std::string& title,
                    const std::string& given_hover) {
    const float title_size = diagram_w < 80 ? 9.5f : 11.0f;
    // The 12 leaves 6 on either side of the diagram, and 2.6 title sizes make room for the name: a
    // 100×56 diagram gives a tile of 112×96.6.
    const ImVec2 size(diagram_w + 12, diagram_h + 12 + 2.6f * title_size);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::PushID(title.c_str());
    // The button takes the click and the layout space; the rest is painted over it from the saved
    // corner. Its fixed label is told apart by the pushed title, so two tiles in one id scope need
    // different titles.
    const bool clicked = ImGui::InvisibleButton("##new_group_tile", size);
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    const std::string hover = given_hover.empty() ? new_group_tile_hover(title) : given_hover;
    // Stands outside the visibility test, so a tile scrolled out of view is recorded too.
    ui::record_item({"tile", title, true, hover, {}, false});
    if (ImGui::IsItemVisible()) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImVec2 end(at.x + size.x, at.y + size.y);
        draw->AddRectFilled(at, end, ImGui::GetColorU32(hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button), 6);
        draw->AddRect(at, end, ImGui::GetColorU32(ImGuiCol_Border), 6, 0, 1);
        const ImVec2 d0(at.x + 6, at.y + 4), d1(d0.x + diagram_w, d0.y + diagram_h);
        draw->AddRectFilled(d0, d1, diagram_background, 2);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto& box = boxes[i];
            const ImVec2 p0(d0.x + box.x * diagram_w, d0.y + box.y * diagram_h);
            paint_box(draw, p0, ImVec2(p0.x + box.w * diagram_w, p0.y + box.h * diagram_h), tile_box_colour(i), box.label, 9);
        }
        auto name = elided_text_job(title, nullptr, title_size, ImGui::GetColorU32(ImGuiCol_Text), diagram_w);
        name.max_rows = 1;
        draw_text_job(*draw, ImVec2(d0.x, d1.y + 4), name);
    }
    if (hovered) ImGui::SetTooltip("%s", hover.c_str());
    // recorded_press is asked only when there was no real click.
    return clicked || ui::recorded_press(title);
}

// Mode 1 outlines the box and marks its corners, mode 2 outlines the hover rectangle, and other
// values draw nothing.
void paint_box_frame(ImDrawList* draw, ImVec2 box_min, ImVec2 box_max, ImVec2 hover_min, ImVec2 hover_max, int mode) {
    if (mode == 1) {
        draw->AddRect(box_min, box_max, edited_colour, 0, 0, 1.5f);
        for (const ImVec2 corner : {box_min, ImVec2(box_max.x, box_min.y), box_max, ImVec2(box_min.x, box_max.y)})
            draw->AddCircle(corner, 0.5f, IM_COL32(255, 255, 255, 255), 8, 4.5f);
    } else if (mode == 2) {
        draw->AddRect(hover_min, hover_max, edited_colour, 0, 0, 1.5f);
    }
}

// With 400 available, a 1920×1080 canvas gives 320×180. A 1080×1920 one would be about 569 high,
// so it is cut to 220 and its width becomes 123.75. The floors on canvas height and aspect keep
// both divisions away from zero.
ImVec2 result_preview_size(float available, float canvas_width, float canvas_height) {
    float width = std::min(available, 320.0f);
    const float aspect = std::max(canvas_width / std::max(canvas_height, 1.0f), 0.0001f);
    float height = width / aspect;
    if (height > 220) {
        height = 220;
        width = 220 * aspect;
    }
    return {width, height};
}

}  // namespace app
