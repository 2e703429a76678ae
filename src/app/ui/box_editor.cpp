/*
 * Draws a picture of the canvas with its boxes and lets the pointer select, move, size, crop and
 * mask them, either in a panel with tool bar and options or as an overlay on a rectangle the
 * caller gives. One call of box_editor is one frame: it fixes the screen area, registers the hit
 * areas, resolves the pointer, applies drags and clicks, and then draws the result. PipPicture
 * carries what must last between frames, such as the selection, the pointer state and the measured
 * height of the controls below. Boxes are stored as fractions of the area, and pointer moves
 * arrive in pixels, so most drags are divided by the area's size first. box_drag_point answers
 * from the view and grab points that such a frame left behind.
 */
#include "app/ui/box_editor.h"

#include "app/ui/box_editor_overlays.h"
#include "app/ui/mask_controls.h"
#include "app/ui/picture_widgets.h"
#include "app/ui/pip_tool_bar.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

constexpr const char* size_unknown_note =
    "This source's size is not known yet, so cropping stays off. A camera or capture has to run once before OBS can "
    "report it.";
// Side of the square that takes the pointer at a corner, so it reaches 6.25 pixels each way from
// the corner, a little past the drawn dot of radius 5. It is also the margin by which drawing may
// leave the area.
constexpr float handle_area = 12.5f;
// How long a box its placement holds says why after a drag on it.
constexpr double held_note_seconds = 5.0;

const ImU32 area_fill = IM_COL32(35, 35, 35, 255);
const ImU32 area_outline = IM_COL32(90, 90, 90, 255);
const ImU32 multi_outline = IM_COL32(180, 190, 254, 255);
const ImU32 other_outline = IM_COL32(140, 140, 140, 255);
const ImU32 other_name = IM_COL32(200, 200, 200, 255);
const ImU32 other_fill = IM_COL32(120, 120, 120, 60);
const ImU32 selected_outline = IM_COL32(137, 180, 250, 255);

ImVec2 min_of(const ScreenRect& r) { return {r.x, r.y}; }
ImVec2 max_of(const ScreenRect& r) { return {r.x + r.w, r.y + r.h}; }

ScreenRect square_at(float x, float y, float side) { return {x - side / 2, y - side / 2, side, side}; }

// The corner's point of a rectangle.
ImVec2 corner_point(const ScreenRect& r, BoxCorner corner) {
    const bool left = corner == BoxCorner::LeftTop || corner == BoxCorner::LeftBottom;
    const bool top = corner == BoxCorner::LeftTop || corner == BoxCorner::RightTop;
    return {left ? r.x : r.x + r.w, top ? r.y : r.y + r.h};
}

// box_editor takes the index back out of this id by cutting off the prefix, so the prefix's length
// matters there.
std::string select_id(std::size_t index) { return fmt::format("pip_select/{}", index); }
std::string handle_id(BoxCorner corner) { return fmt::format("pip_handle/{}", box_corner_name(corner)); }

void text_at(ImDrawList* draw, float size, ImVec2 at, ImU32 colour, const std::string& text) {
    draw->AddText(fonts::font(fonts::TextStyle::Small), size, at, colour, text.c_str());
}

ImVec2 text_size(float size, const std::string& text) {
    // The huge width limit and a wrap width of 0 measure the text as one unbroken line.
    return fonts::font(fonts::TextStyle::Small)->CalcTextSizeA(size, 1e9f, 0, text.c_str());
}

void text_centred(ImDrawList* draw, float size, const ScreenRect& r, ImU32 colour, const std::string& text) {
    const ImVec2 t = text_size(size, text);
    text_at(draw, size, ImVec2(r.x + (r.w - t.x) / 2, r.y + (r.h - t.y) / 2), colour, text);
}

void draw_texture(ImDrawList* draw, const PictureTexture& texture, const ScreenRect& at, ImVec2 uv0, ImVec2 uv1,
                  ImU32 tint) {
    if (texture.id) draw->AddImage(texture.id, min_of(at), max_of(at), uv0, uv1, tint);
}

// The backdrop and the layer pictures behind the boxes.
void draw_behind(ImDrawList* draw, const PipPicture& picture, const SourceSizes& sizes, const ScreenRect& area) {
    auto one = [&](const BackdropPicture& p, ImU32 tint) {
        ScreenRect at = area;
        if (p.own_size) {
            // Its source's size, else its picture's own.
            const auto found = p.shot_id ? sizes.find(*p.shot_id) : sizes.end();
            // A picture without a shot, or one whose source's size isn't known, falls back on the
            // texture's own size. Either way a zero side means nothing is drawn.
            const auto size = found != sizes.end() ? found->second : std::pair{p.texture.width, p.texture.height};
            if (size.first == 0 || size.second == 0) return;
            // Screen pixels per canvas unit. With a canvas 1920 wide in an area of 960 this is
            // 0.5, so an 800 × 600 source is drawn 400 × 300, centred.
            const float f = area.w / std::max(picture.canvas_w, 1.0f);
            const float w = static_cast<float>(size.first) * f, h = static_cast<float>(size.second) * f;
            at = {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
        }
        draw_texture(draw, p.texture, at, ImVec2(0, 0), ImVec2(1, 1), tint);
    };
    if (picture.backdrop) one(*picture.backdrop, IM_COL32(150, 150, 150, 255));
    for (const auto& p : picture.layer_pictures) one(p, IM_COL32(196, 196, 196, 140));
}

std::optional<std::pair<float, float>> texture_size_of(const PictureItem& item) {
    // A texture with a zero side counts as having no size, so callers can divide by what they get.
    if (!item.texture || item.texture->width == 0 || item.texture->height == 0) return std::nullopt;
    return std::pair{static_cast<float>(item.texture->width), static_cast<float>(item.texture->height)};
}

// The crop is a share of the picture cut from each edge, which maps straight onto texture
// coordinates: left 0.1 and right 0.2 keep 0.1 to 0.8 across.
ImVec2 kept_uv0(const PictureItem& item) { return {item.crop.left, item.crop.top}; }
ImVec2 kept_uv1(const PictureItem& item) { return {1 - item.crop.right, 1 - item.crop.bottom}; }

void draw_other_box(ImDrawList* draw, const PictureItem& item, const ScreenRect& box, const ScreenRect& visible,
                    const PipPicture& picture, const ScreenRect& area, bool overlay, bool hovered) {
    // box_editor passes its `bare` here, not its own `overlay`: an overlay with nothing behind it
    // draws its boxes in full, as the panel does.
    if (!overlay) {
        if (item.texture && item.texture->id) {
            const auto at = picture_draw_rect(box, item.fits_box != 0, item.crop, item.source_size,
                                              texture_size_of(item), picture.canvas_w, area.w);
            const bool kept = item.fits_box != 0;
            draw_texture(draw, *item.texture, at, kept ? kept_uv0(item) : ImVec2(0, 0),
                         kept ? kept_uv1(item) : ImVec2(1, 1), IM_COL32(208, 208, 208, 160));
        } else {
            draw->AddRectFilled(min_of(box), max_of(box), other_fill, 2);
        }
    }
    // Over a live monitor the outline and name come up for the hovered box alone, to keep the
    // picture clear.
    if (overlay && !hovered) return;
    draw->AddRect(min_of(visible), max_of(visible), other_outline, 2, 0, 1);
    text_at(draw, 10, ImVec2(visible.x + 3, visible.y + 2), other_name, item.name);
}

// The selected box's picture rectangle P: in Crop mode a fitted box shows its whole picture,
// fitted inside the box and centred.
ScreenRect selected_picture_rect(const PictureItem& item, const ScreenRect& box, const PipPicture& picture,
                                 const ScreenRect& area) {
    // The hit areas, the drawing and the overlays all get their rectangle from this function. One
    // of them working it out another way would put the crop handles off the picture's edges.
    ScreenRect p = picture_draw_rect(box, item.fits_box != 0, item.crop, item.source_size, texture_size_of(item),
                                     picture.canvas_w, area.w);
    if (picture.mode == BoxEditMode::Crop && item.fits_box != 0 && item.source_size) {
        const auto tex = texture_size_of(item);
        const float w = tex ? tex->first : static_cast<float>(item.source_size->first);
        const float h = tex ? tex->second : static_cast<float>(item.source_size->second);
        if (w > 0 && h > 0) {
            // The smaller ratio fits the whole picture in. A 1600 × 800 picture in a 300 × 300 box
            // gives min(0.1875, 0.375) = 0.1875, so 300 × 150, placed 75 below the box's top.
            const float k = std::min(box.w / w, box.h / h);
            p = {box.x + (box.w - w * k) / 2, box.y + (box.h - h * k) / 2, w * k, h * k};
        }
    }
    return p;
}

void draw_selected_box(ImDrawList* draw, const PictureItem& item, const ScreenRect& box, const ScreenRect& visible,
                       const PipPicture& picture, const ScreenRect& area, bool overlay) {
    const bool crop_mode = picture.mode == BoxEditMode::Crop;
    const ScreenRect p = selected_picture_rect(item, box, picture, area);
    // Crop mode draws the picture even over a monitor, since the parts cropped away have to be
    // seen to be brought back.
    const bool drawn = item.texture && item.texture->id && (!overlay || crop_mode);
    if (drawn) {
        // NaN counts as fully opaque. It has to be caught before the clamp, whose comparisons are
        // false for NaN and would let it through.
        const float opacity = std::clamp(std::isnan(item.opacity) ? 1.0f : item.opacity, 0.0f, 1.0f);
        const ImU32 tint = IM_COL32(255, 255, 255, static_cast<int>(std::lround(opacity * 255)));
        draw_texture(draw, *item.texture, p, crop_mode ? ImVec2(0, 0) : kept_uv0(item),
                     crop_mode ? ImVec2(1, 1) : kept_uv1(item), tint);
        // The name's band is 16 high at most and shrinks with a lower box, so it doesn't stick out
        // above it.
        const float band = std::min(box.h, 16.0f);
        const ScreenRect strip{box.x, box.y + box.h - band, box.w, band};
        draw->AddRectFilled(min_of(strip), max_of(strip), IM_COL32(0, 0, 0, 160));
        text_centred(draw, 11, strip, IM_COL32_WHITE, item.name);
    } else if (overlay) {
        const ImVec2 t = text_size(11, item.name);
        const ImVec2 chip(visible.x + 3, visible.y + 3);
        draw->AddRectFilled(chip, ImVec2(chip.x + t.x + 8, chip.y + t.y + 2), IM_COL32(0, 0, 0, 180), 3);
        text_at(draw, 11, ImVec2(chip.x + 4, chip.y + 1), IM_COL32_WHITE, item.name);
    } else {
        const float opacity = std::isnan(item.opacity) ? 1.0f : item.opacity;
        const int alpha = static_cast<int>(std::clamp(opacity * 90.0f, 0.0f, 255.0f));
        draw->AddRectFilled(min_of(box), max_of(box), IM_COL32(137, 180, 250, alpha), 2);
        text_centred(draw, 13, box, IM_COL32_WHITE, item.name);
    }
    draw->AddRect(min_of(visible), max_of(visible), selected_outline, 2, 0, 2);
}

void draw_handles(ImDrawList* draw, const ScreenRect& visible) {
    for (auto corner : box_corners) {
        const ImVec2 at = corner_point(visible, corner);
        draw->AddCircleFilled(at, 5, IM_COL32_WHITE);
        draw->AddCircle(at, 5, IM_COL32_BLACK, 0, 1);
    }
}

// The right and bottom edges are outside, so a point on the line between two touching rectangles
// belongs to one of them.
bool within(const ScreenRect& r, ImVec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// A drag that starts on a box its placement holds moves nothing, so the box says why and how to
// move it, beside the pointer, for a while after. Only the editor the drag started in says it.
void held_box_note(PipPicture& picture, const PictureItem& item, const ScreenRect& visible, const ScreenRect& area,
                   const HitResult& hit) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 from = io.MouseClickedPos[ImGuiMouseButton_Left];
    // ImGui keeps the place of the last press after the button is let go. The test therefore holds
    // for the whole time the note is up, and a later press outside this editor hides it at once.
    if (!within(area, from)) return;
    const bool on_other_box = hit.hovered && hit.hovered->starts_with("pip_select/");
    // Set again on each frame of the drag, so the time runs from the drag's last such frame, not
    // its start. A drag that does move something, such as a crop handle, or a pointer on another
    // box, doesn't count.
    if (io.MouseDown[ImGuiMouseButton_Left] && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && within(visible, from) &&
        !hit.dragged && !on_other_box)
        picture.held_drag_at = ImGui::GetTime();
    if (!picture.held_drag_at) return;
    if (ImGui::GetTime() - *picture.held_drag_at > held_note_seconds) {
        picture.held_drag_at.reset();
        return;
    }
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 22);
    text(place_locked_hover(item.fills_frame));
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

PointerFrame pointer_now() {
    const ImGuiIO& io = ImGui::GetIO();
    PointerFrame p;
    p.x = io.MousePos.x;
    p.y = io.MousePos.y;
    // ImGui marks a missing mouse with an invalid position. A move is taken only between two valid
    // ones, or the pointer's return could look like a huge jump and throw a box across the area.
    if (ImGui::IsMousePosValid(&io.MousePos) && ImGui::IsMousePosValid(&io.MousePosPrev)) {
        p.dx = io.MouseDelta.x;
        p.dy = io.MouseDelta.y;
    }
    p.pressed = io.MouseClicked[0];
    p.down = io.MouseDown[0];
    p.released = io.MouseReleased[0];
    return p;
}

}  // namespace

std::optional<std::pair<float, float>> box_drag_point(const BoxEditorView& view, const PipPicture& picture,
                                                      std::string_view target) {
    // Covers an empty picture and a selection that points past the boxes the view was made for.
    if (picture.selected >= view.visible.size()) return std::nullopt;
    // Outside Place mode the targets are looked up by name among the last kept grab points, so a
    // box_editor frame has to have run in that mode first. In Place mode the view alone is enough:
    // "body" is the visible part's centre, and other names must be corners.
    if (picture.mode != BoxEditMode::Place) {
        for (const auto& [name, at] : last_box_editor_grabs().grabs)
            if (name == target) return std::pair{at.x, at.y};
        return std::nullopt;
    }
    const auto& v = view.visible[picture.selected];
    if (target == "body") return std::pair{v.x + v.w / 2, v.y + v.h / 2};
    const auto corner = box_corner_named(target);
    if (!corner) return std::nullopt;
    const ImVec2 at = corner_point(v, *corner);
    return std::pair{at.x, at.y};
}

BoxEditorView box_editor(PipPicture& picture, BoxEditorCall& call) {
    const bool overlay = call.overlay.has_value();
    // Over a monitor the picture is already there: the boxes draw only outlines and names.
    const bool bare = overlay && !call.nothing_behind;
    // Taken before the tool bar so that `used` below covers both the bar and the mask controls.
    const float top = ImGui::GetCursorScreenPos().y;
    // The tool bar reads its own width: a narrow panel gets the short labels.
    if (!overlay) pip_tool_bar(picture, pip_tool_bar_facts(picture, ImGui::GetContentRegionAvail().x < 540), call.banner);
    check_mode(picture);
    if (!overlay && picture.mode == BoxEditMode::Mask)
        if (auto* item = picture.selected_item()) mask_controls(item->mask_shape, item->mask_fit);

    ScreenRect area;
    if (overlay) {
        area = *call.overlay;
    } else {
        const float used = ImGui::GetCursorScreenPos().y - top;
        // The height of the controls under the picture isn't known until they are drawn, so this
        // uses the one measured at the end of the previous frame. With 600 available, 40 used, 120
        // of controls and a spacing of 4, the picture gets 600 - 40 - 120 - 8 = 432.
        const float room = call.available_height - used - picture.controls_height - 2 * ImGui::GetStyle().ItemSpacing.y;
        const auto measured = picture_area(ImGui::GetContentRegionAvail().x, picture.canvas_w, picture.canvas_h, room);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Reserves the strip in the layout and takes the press, which ImGui could otherwise use to
        // drag the window. ImGui asserts on a button with a zero side, hence the minimum of 1.
        ImGui::InvisibleButton("##pip_area", ImVec2(std::max(measured.strip_w, 1.0f), std::max(measured.strip_h, 1.0f)));
        area = {at.x + measured.area.x, at.y + measured.area.y, measured.area.w, measured.area.h};
    }

    // The areas, in the order that decides which one is on top.
    HitResolver hits;
    // Worked out from the item at each call, not stored: calls before the drag see the old place,
    // calls after it the new one.
    auto visible_of = [&](std::size_t i) { return visible_on_screen(picture.items[i], area, picture.canvas_w); };
    for (std::size_t i = 0; i < picture.items.size(); ++i) {
        // The drawing loop further down leaves out the same boxes. Keep the two conditions alike,
        // or a box could be clickable without being seen.
        if (i == picture.selected || (overlay && picture.items[i].follows_person)) continue;
        hits.add({select_id(i), visible_of(i), true, false});
    }
    PictureItem* selected = picture.selected_item();
    const bool movable = selected && picture.mode == BoxEditMode::Place && !selected->place_locked;
    if (movable) {
        const auto v = visible_of(picture.selected);
        hits.add({"pip_body", v, false, true});
        note_handle("pip_body", v);
        for (auto corner : box_corners) {
            // The corner squares overlap the body, so their place after it in the list matters: it
            // settles which of the two gets a press on the overlap.
            const ImVec2 at = corner_point(v, corner);
            hits.add({handle_id(corner), square_at(at.x, at.y, handle_area), false, true});
            note_handle(handle_id(corner), square_at(at.x, at.y, handle_area));
        }
    }
    // A box can be both movable and held, when it fills the frame but isn't locked. A drag then
    // moves it, and held_box_note stays quiet because something is being dragged.
    const bool held = selected && (selected->place_locked || selected->fills_frame);
    if (held) note_handle("pip_body_idle", visible_of(picture.selected));
    std::optional<SelectedHandles> handles;
    if (selected)
        handles = add_selected_handles(hits, picture, *selected,
                                       selected_picture_rect(*selected, box_on_screen(*selected, area), picture, area),
                                       area);
    const PointerFrame pointer = pointer_now();
    const HitResult hit = hits.resolve(pointer, picture.pointer);
    if (selected && handles) drag_selected_handles(picture, *selected, *handles, hit, pointer);
    if (held) held_box_note(picture, *selected, visible_of(picture.selected), area, hit);

    // Moving and sizing.
    if (movable && hit.dragged && pointer.down && (pointer.dx != 0 || pointer.dy != 0)) {
        const auto v = visible_of(picture.selected);
        // At least 1, so that an area squeezed to nothing doesn't divide by zero. In an area 800
        // wide a move of 8 pixels becomes 0.01.
        const float fw = std::max(area.w, 1.0f), fh = std::max(area.h, 1.0f);
        if (*hit.dragged == "pip_body") {
            const show::NormRect visible{(v.x - area.x) / fw, (v.y - area.y) / fh, v.w / fw, v.h / fh};
            move_selected(picture, pointer.dx / fw, pointer.dy / fh, call.multi, visible);
        } else {
            for (auto corner : box_corners) {
                if (*hit.dragged != handle_id(corner)) continue;
                // A box at its source's own size is sized from raw pixel moves and its visible
                // rectangle. Other boxes take fractions of the area, with the aspect that
                // kept_aspect gives.
                selected->rect = selected->own_size
                                     ? size_own_size_box(selected->rect, corner, pointer.dx, pointer.dy, v, area)
                                     : size_by_corner(selected->rect, corner, pointer.dx / fw, pointer.dy / fh,
                                                      kept_aspect(picture));
            }
        }
    }
    // Runs on every frame, dragged or not, and ahead of click_box, so it meets the picture with
    // the selection the drag worked on.
    write_back(picture);
    if (hit.clicked && hit.clicked->starts_with("pip_select/")) {
        // 11 is the length of "pip_select/", so "pip_select/3" gives 3. Changing the prefix in
        // select_id means changing this number too.
        const std::size_t index = std::stoul(hit.clicked->substr(11));
        const ImGuiIO& io = ImGui::GetIO();
        click_box(picture, index, io.KeyShift || io.KeyCtrl, call.requests);
    }

    // The picture as it is now.
    BoxEditorView view;
    view.area = area;
    BoxEditorGrabs grabs;
    // With nothing selected the empty set is still kept, which clears the points of the box
    // selected before.
    if (handles) {
        grabs.grabs = handles->grab_points;
        grabs.selected_picture = handles->picture;
        if (handles->turn) grabs.mask_centre = handles->turn->centre;
    }
    keep_box_editor_grabs(std::move(grabs));
    // Filled after the drag and with one entry per item, left-out boxes included, so that
    // picture.selected and the item indexes fit it directly.
    for (std::size_t i = 0; i < picture.items.size(); ++i) view.visible.push_back(visible_of(i));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The margin lets the handles of a box at the area's edge show in full. PopClipRect has to
    // follow on the same draw list.
    draw->PushClipRect(ImVec2(area.x - handle_area, area.y - handle_area),
                       ImVec2(area.x + area.w + handle_area, area.y + area.h + handle_area), true);
    if (!bare) {
        draw->AddRectFilled(min_of(area), max_of(area), area_fill);
        draw_behind(draw, picture, call.source_sizes, area);
    }
    // The other boxes go down in list order and the selected one after them all, so its outline
    // and handles lie on top wherever it stands in the list.
    for (std::size_t i = 0; i < picture.items.size(); ++i) {
        const auto& item = picture.items[i];
        if (i == picture.selected || (overlay && item.follows_person)) continue;
        const auto box = box_on_screen(item, area);
        if (item.shot_id && std::find(call.multi.begin(), call.multi.end(), *item.shot_id) != call.multi.end())
            draw->AddRect(min_of(box), max_of(box), multi_outline, 2, 0, 2);
        draw_other_box(draw, item, box, view.visible[i], picture, area, bare, hit.hovered == select_id(i));
    }
    // Asked for again instead of using `selected` from above, because click_box has had the
    // picture since then and the selection may differ.
    if (const auto* item = picture.selected_item()) {
        const auto box = box_on_screen(*item, area);
        draw_selected_box(draw, *item, box, view.visible[picture.selected], picture, area, bare);
        draw_selected_overlays(draw, picture, *item, selected_picture_rect(*item, box, picture, area), area);
        if (picture.mode == BoxEditMode::Place && !item->place_locked) draw_handles(draw, view.visible[picture.selected]);
    }
    if (!bare) draw->AddRect(min_of(area), max_of(area), area_outline, 0, 0, 1);
    draw->PopClipRect();

    // The pointer's shape: GLFW 3.3 has no grab cursors, so the hand stands for them.
    if (hit.hovered && !handle_cursor(*hit.hovered, hit.dragged.has_value())) {
        if (hit.hovered->starts_with("pip_select/")) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        else if (*hit.hovered == "pip_body") ImGui::SetMouseCursor(hit.dragged ? ImGuiMouseCursor_ResizeAll : ImGuiMouseCursor_Hand);
        else ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }

    // An overlay ends here: it has no controls below it, and controls_height keeps the panel's
    // last measure.
    if (overlay) return view;
    ImGui::Dummy(ImVec2(0, 8));
    pip_box_options(picture);
    ImGui::Dummy(ImVec2(0, 8));
    separator(6);
    if (auto* item = picture.selected_item()) {
        pip_opacity_row(item->opacity, item->is_shot);
        ImGui::Dummy(ImVec2(0, 4));
        if (item->is_shot && !item->source_size) {
            ImGui::PushTextWrapPos(0);
            text(size_unknown_note);
            ImGui::PopTextWrapPos();
        }
    }
    // Has to follow the last control, as it reads that item's bottom edge. Controls ending at 700
    // under an area that ends at 580 give 120, which the next frame takes off the picture's room.
    picture.controls_height = std::max(ImGui::GetItemRectMax().y - (area.y + area.h), 0.0f);
    return view;
}

}  // namespace app::ui
