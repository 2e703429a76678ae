// A layout group's tile in its row: the miniature of its boxes (pictures only from the cache,
// grey boxes otherwise), its state mark, the count of filled parts, and the group menu.
#include "app/build/rows_list.h"

#include "app/build/group_menu.h"
#include "app/show/group_staging.h"
#include "app/ui/painted.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

namespace {

// Searches the layers in order; null when no shot has the id, which leaves the caller's box grey.
const Shot* shot_by_id(const ShowModel& model, const ShotId& id) {
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (shot.id == id) return &shot;
    return nullptr;
}

// Box positions and sizes are fractions of the picture, scaled here to pixels between `min` and
// `max`: in a picture 160 pixels wide, x 0.5 and w 0.25 give a box from 80 to 120 pixels right of
// `min.x`.
void paint_miniature(const BuildDesk& build, ImDrawList* draw, ImVec2 min, ImVec2 max,
                     const std::vector<GroupTileBox>& boxes) {
    draw->AddRectFilled(min, max, IM_COL32(0x11, 0x11, 0x1B, 255), 2);
    const float w = max.x - min.x, h = max.y - min.y;
    for (const auto& box : boxes) {
        const ImVec2 a(min.x + box.x * w, min.y + box.y * h);
        const ImVec2 b(min.x + (box.x + box.w) * w, min.y + (box.y + box.h) * h);
        // No picture is fetched from here: a box whose still is not kept stays grey.
        draw->AddRectFilled(a, b, IM_COL32(0x58, 0x5B, 0x70, 255), 1);
        if (box.shot)
            if (const auto* shot = shot_by_id(build.model(), *box.shot)) paint_shot_still(build, *shot, a, b, 1);
        // Drawn after the still, so the picture does not cover the line that parts touching boxes.
        draw->AddRect(a, b, IM_COL32(0x11, 0x11, 0x1B, 255), 1);
    }
}

}  // namespace

// Leaves what is already drawn there untouched when the input, its still or its texture is
// lacking, so callers paint their own background first. It draws into the current window's list,
// so `min` and `max` are screen positions.
void paint_shot_still(const BuildDesk& build, const Shot& shot, ImVec2 min, ImVec2 max, float rounding) {
    const bool lower_third = shot.source_type == show::SourceType::LowerThird;
    const auto& input = lower_third ? shot.background_input_name : shot.input_name;
    // This test and the one on the picture's size must come before the ratios below, which divide
    // by both heights.
    if (input.empty() || max.x - min.x < 1 || max.y - min.y < 1) return;
    const auto picture = build.model().input_stills().find(input);
    if (!picture || !picture->width || !picture->height) return;
    void* texture = build.hooks().still_texture(input);
    if (!texture) return;
    // The area's width over height comes first, the picture's second. The casts keep the fraction:
    // 1920 / 1080 is about 1.78, but 1 in integers.
    const auto [uv0, uv1] = cover_uv((max.x - min.x) / (max.y - min.y),
                                     static_cast<float>(picture->width) / static_cast<float>(picture->height));
    ImGui::GetWindowDrawList()->AddImageRounded(reinterpret_cast<ImTextureID>(texture), min, max, uv0, uv1,
                                                IM_COL32_WHITE, rounding);
}

namespace {

// `mark` points at a string literal, so it outlives any copy of the face; `title` is also the name
// the row's tile is recorded and pressed under.
struct TileFace {
    std::string title;
    ImU32 mark_colour;
    const char* mark;
    std::string badge;
};

// Program wins over Preview, so a group in both gets the red mark; a group without an air state
// counts as in neither.
TileFace tile_face(const LayoutGroupAirStates& air_states, const LayoutGroup& group) {
    const auto* air = air_states.of(group.id);
    const bool on_program = air && air->on_program;
    const bool in_preview = air && air->in_preview;
    TileFace face;
    face.mark = on_program ? "🔴" : in_preview ? "🟢" : "▶";
    face.mark_colour = on_program ? IM_COL32(190, 60, 60, 255)
                       : in_preview ? IM_COL32(70, 160, 70, 255)
                                    : IM_COL32(128, 128, 128, 255);
    face.title = fmt::format("{} {}", face.mark, group.name);
    face.badge = fmt::format("▦ {}", filled_part_count(group));
    return face;
}

// The stacked cards, the miniature, the mark and name, the selection edge and the count badge, over
// the item just drawn at `at`.
void paint_group_tile(const BuildDesk& build, const LayoutGroup& group, const TileFace& face, ImVec2 at, ImVec2 size,
                      bool selected, bool hovered) {
    auto* draw = ImGui::GetWindowDrawList();
    // Two cards behind the tile: a stack of boxes.
    const ImVec2 inner(size.x - 6, size.y - 6);
    // The far card goes first. The cards are 6 pixels smaller than the item, so the far one ends
    // exactly at its edge: a 100 by 60 item has 94 by 54 cards, the far one spanning 6 to 100
    // across.
    for (float off : {6.0f, 3.0f}) {
        const ImVec2 a(at.x + off, at.y + off), b(at.x + off + inner.x, at.y + off + inner.y);
        // Filling just the nearer card hides the far card's outline behind it.
        if (off == 3.0f) draw->AddRectFilled(a, b, IM_COL32(30, 30, 30, 255), 4);
        draw->AddRect(a, b, IM_COL32(95, 95, 95, 255), 4);
    }
    const ImVec2 end(at.x + inner.x, at.y + inner.y);
    draw->AddRectFilled(at, end, IM_COL32(0x24, 0x24, 0x2E, 255), 4);
    const float text_h = ImGui::GetFontSize() + 2;
    // The miniature keeps the canvas's shape inside the tile: a tall show draws a tall picture.
    const float aspect = miniature_aspect(build.model().obs().canvas_size());
    // The name line and the margins come off the height; the floor of 4 keeps that limit positive
    // in a very low tile.
    const ImVec2 pic = miniature_size(aspect, inner.x - 6, std::max(4.0f, inner.y - text_h - 6));
    const ImVec2 pic_min(at.x + (inner.x - pic.x) / 2, at.y + 3);
    paint_miniature(build, draw, pic_min, ImVec2(pic_min.x + pic.x, pic_min.y + pic.y),
                    group_tile_boxes(build.model(), group));
    // Cuts a long name at the tile's edge, within the clipping already in force. The pop below
    // must match, or later drawing in this window would stay clipped.
    draw->PushClipRect(at, end, true);
    const ImVec2 text_at(at.x + 5, end.y - text_h);
    draw->AddText(text_at, face.mark_colour, face.mark);
    draw->AddText(ImVec2(text_at.x + ImGui::CalcTextSize(face.mark).x + 4, text_at.y), IM_COL32(0xCD, 0xD6, 0xF4, 255),
                  group.name.c_str());
    draw->PopClipRect();
    // The outline a shot tile has: blue while selected, white while hovered.
    if (selected)
        draw->AddRect(ImVec2(at.x + 3, at.y + 3), ImVec2(end.x - 3, end.y - 3), IM_COL32(137, 180, 250, 255), 4, 0, 3);
    else if (hovered)
        draw->AddRect(ImVec2(at.x + 2, at.y + 2), ImVec2(end.x - 2, end.y - 2), IM_COL32(255, 255, 255, 255), 4, 0, 2);
    // The count of filled parts.
    const ImVec2 badge_min(at.x + 3, at.y + 3), badge_max(at.x + 37, at.y + 19);
    draw->AddRectFilled(badge_min, badge_max, IM_COL32(0, 0, 0, 200), 3);
    auto* font = ImGui::GetFont();
    const ImVec2 badge_size = font->CalcTextSizeA(11, FLT_MAX, 0, face.badge.c_str());
    // 34 and 16 are the badge box's own width and height, so they must change with its corners:
    // text 20 pixels wide starts 7 pixels in.
    draw->AddText(font, 11, ImVec2(badge_min.x + (34 - badge_size.x) / 2, badge_min.y + (16 - badge_size.y) / 2),
                  IM_COL32(220, 220, 220, 255), face.badge.c_str());
}

}  // namespace

// The invisible button takes the space and the input first; the painting waits until the hover
// state is known. Clicks and drags go out as requests, and `card.tile` must not be zero either
// way, which InvisibleButton asserts.
void layout_group_tile(const RowCard& card, const LayoutGroup& group, RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    const auto face = tile_face(*card.air, group);
    const auto hover = group_tile_hover(group);
    // The id keeps tiles apart that share "##group_tile" and "group_menu", even when two groups
    // have the same name. The popup has to be opened and begun inside this same scope.
    ImGui::PushID(group.id.to_string().c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = card.tile;
    bool clicked = ImGui::InvisibleButton("##group_tile", size);
    const bool hovered = ImGui::IsItemHovered();
    // InvisibleButton answers the left button by default, so the right one is asked for here,
    // while the tile is still the last item.
    bool opened_menu = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    note_rows_anchor(*card.build, "group:" + group.name);
    record_drawn_item({"tile", face.title, true, hover, {}, model.pinned_group() == group.id});
    record_item({"badge", face.badge, true, ""});
    if (recorded_press(face.title)) clicked = true;
    if (right_clicked(face.title)) opened_menu = true;
    if (hovered) {
        ImGui::SetTooltip("%s", hover.c_str());
        if (!ImGui::IsMouseDragging(ImGuiMouseButton_Left)) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_None)) {
        // ImGui copies these bytes, so the payload carries the id itself and a receiver must read
        // it back as the same type.
        ImGui::SetDragDropPayload("korvane_group", &group.id, sizeof group.id);
        text(group.name);
        ImGui::EndDragDropSource();
        // This block runs on every frame of the drag; the request is made just while the state
        // holds no dragged group.
        if (!card.build->state().dragged_group) requests.drag_group = group.id;
    }
    paint_group_tile(*card.build, group, face, at, size, model.pinned_group() == group.id, hovered);
    if (clicked) requests.group_action = group_action::StageGroup{group.id};
    // Opening happens once, on the click; BeginPopup then runs every frame and keeps the menu
    // drawn until it closes.
    if (opened_menu) ImGui::OpenPopup("group_menu");
    if (ImGui::BeginPopup("group_menu")) {
        if (take_menu_choice(group_menu(*card.build, group), requests)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

// Has no menu, drag or request: it reports a pick for this frame, and acting on it is left to the
// caller.
bool layout_group_tile(const BuildDesk& build, const LayoutGroupAirStates& air, const LayoutGroup& group, ImVec2 size,
                       bool chosen) {
    const auto face = tile_face(air, group);
    const auto hover = fmt::format(
        "A new group, a copy of \"{}\": its own pictures, videos and titles, to change without changing this one. "
        "Cameras, mics and guests stay shared.",
        group.name);
    // The prefix keeps this card's recorded name apart from the same group's tile in its row,
    // which is recorded under its mark and name.
    const auto recorded = "COPY " + group.name;
    ImGui::PushID(group.id.to_string().c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Both buttons are enabled, so a right click picks the tile just as a left click does.
    bool picked = ImGui::InvisibleButton("##copy_tile", size, ImGuiButtonFlags_MouseButtonLeft |
                                                                  ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetTooltip("%s", hover.c_str());
    record_drawn_item({"card", recorded, true, hover, {}, chosen});
    record_item({"badge", face.badge, true, ""});
    if (recorded_press(recorded) || right_clicked(recorded)) picked = true;
    paint_group_tile(build, group, face, at, size, chosen, hovered);
    ImGui::PopID();
    return picked;
}

}  // namespace app::ui
