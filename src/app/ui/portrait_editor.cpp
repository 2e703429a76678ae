/*
 * Draws the tall picture's canvas and turns pointer input on it into one frame's PortraitEdit. The
 * tiles are painted first, then the hit areas are built from the same clamped boxes and resolved
 * against the pointer, and the area that answers decides between selecting, moving, sizing and
 * panning. The tiles are never changed here: the caller has to apply the edit and pass updated
 * tiles for a drag to add up from frame to frame. The box menu and the row of buttons write into
 * the same edit record, so all three routes end in a place, a gap or a pan for a target.
 */
#include "app/ui/portrait_editor.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

// Marks what is selected or picked; `highlight` marks what is under the pointer or being dragged,
// and is painted later so that it covers this.
const ImU32 accent = IM_COL32(0x89, 0xb4, 0xfa, 255);
const ImU32 highlight = IM_COL32(0xfa, 0xb3, 0x87, 255);
const ImU32 empty_line = IM_COL32(0x7f, 0x84, 0x9c, 255);
// Shared by the painted grip, its hit area and portrait_drag_point, so the three stay in step.
constexpr float grip_side = 18;
// The side of the hit area only, which is centred on the corner; the painted corner mark is 8
// points and lies inside the box.
constexpr float corner_side = 14;
// Chosen for a tile with fit 1, where dragging the picture pans it; `move_hover` is for the
// others, where the same drag moves the box.
constexpr const char* fill_hover = "Drag to choose what shows · the grip at its top-left moves it · its corner resizes";
constexpr const char* move_hover = "Drag it or its top-left grip to move it · its corner resizes";

struct TileBox {
    ImVec2 min, max;
};

// The box as clamped to the canvas, for painting and hit testing. Edits start from the tile's own
// min and max instead, which are fractions and not clamped.
TileBox box_of(const PortraitCanvas& c, const PictureTile& tile) {
    const auto [min, max] = tile_on_canvas(tile, {c.min.x, c.min.y}, {c.size.x, c.size.y});
    return {{min.x, min.y}, {max.x, max.y}};
}

// Does not clamp: a picture may reach past its box, and the clip rectangle in portrait_parts_list
// does the cropping.
ImVec2 on_canvas(const PortraitCanvas& c, Point2 p) { return {c.min.x + p.x * c.size.x, c.min.y + p.y * c.size.y}; }

// Hits and menus are matched by comparing this string, so an area must be given the same name and
// index wherever it is used. The index is the tile's position in c.tiles, so reordering the tiles
// during a drag or under an open menu changes what the id means.
std::string area_id(const PortraitCanvas& c, const char* name, std::size_t i) {
    return fmt::format("{}/{}/{}", c.prefix, name, i);
}

void grip(ImDrawList* draw, ImVec2 at, ImU32 fill) {
    draw->AddRectFilled(at, ImVec2(at.x + grip_side, at.y + grip_side), fill, 3);
    paint_move_grip(draw, ImVec2(at.x + grip_side / 2, at.y + grip_side / 2));
}

void dashed_outline(ImDrawList* draw, ImVec2 min, ImVec2 max) {
    auto dashes = [&](ImVec2 a, ImVec2 b) {
        // The edges are level or upright, so the larger difference is the length. Dashes are 4
        // long with gaps of 3, the last one cut at the end: an edge of 10 gets 0 to 4 and 7 to 10.
        const float len = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        const ImVec2 dir((b.x - a.x) / std::max(len, 1.0f), (b.y - a.y) / std::max(len, 1.0f));
        for (float t = 0; t < len; t += 7)
            draw->AddLine(ImVec2(a.x + dir.x * t, a.y + dir.y * t),
                          ImVec2(a.x + dir.x * std::min(t + 4, len), a.y + dir.y * std::min(t + 4, len)), empty_line, 1);
    };
    dashes(min, ImVec2(max.x, min.y));
    dashes(ImVec2(max.x, min.y), max);
    dashes(max, ImVec2(min.x, max.y));
    dashes(ImVec2(min.x, max.y), min);
}

// With nothing picked every tile answers the pointer; otherwise only the picked target does, which
// also shuts out the empty places, whose tag is None.
bool takes_part(const PortraitCanvas& c, const PictureTile& tile) {
    return c.picked.tag == PortraitTarget::Tag::None || tile.target == c.picked;
}

}  // namespace

void portrait_parts_list(ImDrawList* draw, const PortraitCanvas& c) {
    const ImVec2 max(c.min.x + c.size.x, c.min.y + c.size.y);
    draw->AddRectFilled(c.min, max, IM_COL32(c.background[0], c.background[1], c.background[2], 255), 3);
    // A picture that is set but null counts as none, and the separate tiles are drawn. When it is
    // live, the loop below still runs for the outlines and labels.
    const bool live = c.live_picture && *c.live_picture;
    if (live) draw->AddImage(*c.live_picture, c.min, max);
    std::vector<std::pair<Point2, Point2>> labels;
    for (const auto& tile : c.tiles) {
        const auto box = box_of(c, tile);
        // Crops the backdrop and the pictures to the box. It is popped before the label is drawn,
        // because place_label may move a label below its box.
        draw->PushClipRect(box.min, box.max, true);
        if (!live && tile.gap_picture != PictureTile::GapPicture::NoGap) {
            if (tile.gap == show::GapFill::Black) {
                draw->AddRectFilled(box.min, box.max, IM_COL32_BLACK);
            } else if (tile.gap == show::GapFill::Blurred && tile.gap_texture) {
                const ImVec2 bmin = on_canvas(c, tile.backdrop_min), bmax = on_canvas(c, tile.backdrop_max);
                draw->AddImage(tile.gap_texture, bmin, bmax);
                // Imitates a blur with six faint grey copies around the first, shifted by 1.2% of
                // the backdrop's width: 3.6 points for one 300 wide. The translucent black on top
                // then darkens the whole box.
                const float o = 0.012f * (bmax.x - bmin.x);
                for (auto [dx, dy] : {std::pair{-o, -o}, {o, -o}, {-o, o}, {o, o}, {0.0f, 2 * o}, {2 * o, 0.0f}})
                    draw->AddImage(tile.gap_texture, ImVec2(bmin.x + dx, bmin.y + dy), ImVec2(bmax.x + dx, bmax.y + dy),
                                   ImVec2(0, 0), ImVec2(1, 1), IM_COL32(143, 143, 143, 70));
                draw->AddRectFilled(box.min, box.max, IM_COL32(0, 0, 0, 120));
            }
        }
        if (!live)
            for (const auto& image : tile.pictures)
                if (image.texture && *image.texture)
                    draw->AddImage(*image.texture, on_canvas(c, image.min), on_canvas(c, image.max),
                                   ImVec2(image.uv_min.x, image.uv_min.y), ImVec2(image.uv_max.x, image.uv_max.y));
        draw->PopClipRect();
        if (c.interactive && tile.label) {
            dashed_outline(draw, ImVec2(box.min.x + 1, box.min.y + 1), ImVec2(box.max.x - 1, box.max.y - 1));
            const std::string text = fmt::format("+ {}", *tile.label);
            const ImVec2 t = fonts::font(fonts::TextStyle::Small)->CalcTextSizeA(11, 1e9f, 0, text.c_str());
            // Leaves 3 points at each side of the text and 1 above and below, matching the offset
            // at which the text is drawn.
            const Point2 size{t.x + 6, t.y + 2};
            const Point2 centred{(box.min.x + box.max.x - size.x) / 2, (box.min.y + box.max.y - size.y) / 2};
            const Point2 at = place_label(centred, size, labels, max.y);
            // Later labels give way to this one, so tile order decides which label keeps its
            // centred position.
            labels.push_back({at, size});
            draw->AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + size.x, at.y + size.y), IM_COL32(0, 0, 0, 170), 2);
            draw->AddText(fonts::font(fonts::TextStyle::Small), 11, ImVec2(at.x + 3, at.y + 1), empty_line, text.c_str());
        }
    }
    if (c.phone_areas && c.interactive) {
        // On a canvas of 270 by 480 at the origin, the right strip starts at x = 237.5 and the
        // lower one at y = 385. The right strip stops where the lower begins, so the tint is not
        // doubled in the corner. The hover texts in portrait_editor repeat these two fractions and
        // must change with them.
        const float xb = c.min.x + 0.8796296f * c.size.x, yc = c.min.y + 0.8020833f * c.size.y;
        const ImU32 tint = IM_COL32(35, 32, 25, 36), line = IM_COL32(149, 136, 105, 153);
        draw->AddRectFilled(ImVec2(xb, c.min.y), ImVec2(max.x, yc), tint);
        draw->AddRectFilled(ImVec2(c.min.x, yc), max, tint);
        draw->AddLine(ImVec2(xb, c.min.y), ImVec2(xb, yc), line, 1);
        draw->AddLine(ImVec2(c.min.x, yc), ImVec2(max.x, yc), line, 1);
        draw->AddText(fonts::font(fonts::TextStyle::Small), 10, ImVec2(c.min.x + 4, yc + 3), IM_COL32(212, 192, 149, 217),
                      "phone apps' captions and buttons");
    }
}

// Finds a screen point from which the named area of a tile can be grabbed, using the same box and
// grip size as the hit areas. An index out of range or an unknown name gives nothing. It does not
// check whether the tile takes part at the moment.
std::optional<ImVec2> portrait_drag_point(const PortraitCanvas& c, std::size_t index, std::string_view area) {
    if (index >= c.tiles.size()) return std::nullopt;
    const auto box = box_of(c, c.tiles[index]);
    if (area == "part") return ImVec2((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2);
    if (area == "move") return ImVec2(box.min.x + grip_side / 2, box.min.y + grip_side / 2);
    if (area == "size") return box.max;
    return std::nullopt;
}

// Works in passes over the tiles: paint, add areas, resolve, turn the hit into an edit, run the
// menus, then paint the highlight over everything. Fields of `edit` are set but never cleared
// here, so it describes one frame only if it comes in empty. `hits` is rebuilt on each call, so
// what a drag must remember between frames has to live in the caller's `hold`.
void portrait_editor(const PortraitCanvas& c, PointerHold& hold, PortraitEdit& edit) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    portrait_parts_list(draw, c);
    if (c.selected_row)
        for (const auto& tile : c.tiles)
            if (tile.row == *c.selected_row && tile.target.tag != PortraitTarget::Tag::None) {
                const auto box = box_of(c, tile);
                draw->AddRect(box.min, box.max, accent, 0, 0, 1.5f);
                // A row can have several tiles; only the first one with a target is outlined.
                break;
            }
    if (c.picked.tag != PortraitTarget::Tag::None)
        for (const auto& tile : c.tiles)
            if (tile.target == c.picked) {
                const auto box = box_of(c, tile);
                draw->AddRect(box.min, box.max, accent, 0, 0, 2);
                grip(draw, box.min, accent);
                break;
            }

    // The areas, in the order that decides which is on top.
    HitResolver hits;
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
        const auto& tile = c.tiles[i];
        if (!takes_part(c, tile)) continue;
        const auto box = box_of(c, tile);
        if (tile.target.tag == PortraitTarget::Tag::None) {
            // An empty place reacts only while its label is shown, and only to a click, since it
            // has no box of its own to drag.
            if (c.interactive && tile.label)
                hits.add({area_id(c, "portrait_empty", i), {box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y}, true, false});
            continue;
        }
        hits.add({area_id(c, "portrait_part", i), {box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y}, true, true});
        // Reaches 7 points past the corner on each side, so part of it lies outside the box. It
        // and the grip lie over the part's area, so the order of these three calls matters.
        hits.add({area_id(c, "portrait_size", i), {box.max.x - corner_side / 2, box.max.y - corner_side / 2, corner_side, corner_side}, false, true});
        hits.add({area_id(c, "portrait_move", i), {box.min.x, box.min.y, grip_side, grip_side}, false, true});
    }
    const ImGuiIO& io = ImGui::GetIO();
    PointerFrame pointer;
    pointer.x = io.MousePos.x;
    pointer.y = io.MousePos.y;
    // Without two valid positions the difference means nothing, so no movement is taken when the
    // mouse has just come in or gone.
    if (ImGui::IsMousePosValid(&io.MousePos) && ImGui::IsMousePosValid(&io.MousePosPrev))
        pointer.dx = io.MouseDelta.x, pointer.dy = io.MouseDelta.y;
    pointer.pressed = io.MouseClicked[0];
    pointer.down = io.MouseDown[0];
    pointer.released = io.MouseReleased[0];
    const HitResult hit = hits.resolve(pointer, hold);

    std::optional<std::size_t> lit;
    bool lit_active = false;
    // Screen points become fractions of the canvas, the unit of the tile boxes: 27 points on a
    // canvas 270 wide are 0.1. The lower limit of 1 avoids dividing by zero on a collapsed canvas.
    const Point2 d{pointer.dx / std::max(c.size.x, 1.0f), pointer.dy / std::max(c.size.y, 1.0f)};
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
        const auto& tile = c.tiles[i];
        if (!takes_part(c, tile)) continue;
        const auto box = box_of(c, tile);
        const Point2 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
        if (tile.target.tag == PortraitTarget::Tag::None) {
            // The point handed on is the centre of the box on screen, not where the pointer
            // clicked.
            if (hit.clicked == area_id(c, "portrait_empty", i)) edit.select = PortraitEdit::Select{tile.row, centre};
            continue;
        }
        const auto part = area_id(c, "portrait_part", i), size = area_id(c, "portrait_size", i),
                   move = area_id(c, "portrait_move", i);
        if (hit.clicked == part) edit.select = PortraitEdit::Select{tile.row, centre};
        // A right-click on a box opens its menu.
        if (c.interactive && (hit.hovered == part || hit.hovered == move) && ImGui::IsMouseClicked(ImGuiMouseButton_Right))
            ImGui::OpenPopup(area_id(c, "portrait_menu", i).c_str());
        // Holding the button still makes no edit. The movement is that of one frame, so it is
        // added to the tile's current box and not to the box at the start of the drag.
        const bool moving = pointer.down && (d.x != 0 || d.y != 0);
        if (moving && hit.dragged == size) {
            const auto [m, M] = portrait_resize(tile.min, tile.max, d);
            edit.place = PortraitPlace{tile.target, 1, m, M};
        } else if (moving && (hit.dragged == move || (hit.dragged == part && tile.fit != 1))) {
            const auto [m, M] = portrait_move(tile.min, tile.max, d);
            edit.place = PortraitPlace{tile.target, 1, m, M};
        } else if (moving && hit.dragged == part) {
            edit.pan = std::pair{tile.target, portrait_pan(tile.pan, d, tile.pan_travel)};
        }
        if (moving && (hit.dragged == part || hit.dragged == size || hit.dragged == move) && (edit.place || edit.pan))
            edit.dragged = true;
        // Set when the drag ends, even if nothing moves in that frame, so a commit may come
        // without a place or a pan and then refers to the edits of earlier frames.
        if (hit.drag_ended && (hit.dragged == part || hit.dragged == size || hit.dragged == move)) edit.committed = true;
        // Cursor and highlight: GLFW 3.3 lacks the grab and all-scroll cursors; the hand stands in.
        if (hit.hovered == size || hit.dragged == size) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
            // The corner is lit at full strength on hover already, while the grip and the part
            // wait for a drag.
            lit = i, lit_active = true;
        } else if (hit.hovered == move || hit.dragged == move) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
            lit = i, lit_active = hit.dragged == move;
        } else if (hit.dragged == part) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            lit = i, lit_active = true;
        } else if (hit.hovered == part) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            lit = i, lit_active = false;
            ImGui::SetTooltip("%s", tile.fit == 1 ? fill_hover : move_hover);
        }
    }
    // Goes over all tiles, not just those taking part, so an open menu keeps being drawn if the
    // picked target changes. The id must be built exactly as for OpenPopup, at the same level of
    // the ImGui id stack.
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
        if (!ImGui::BeginPopup(area_id(c, "portrait_menu", i).c_str())) continue;
        // "Fill the screen" shows beforehand what it would cover.
        if (portrait_box_menu(c.tiles[i], edit))
            draw->AddRect(c.min, ImVec2(c.min.x + c.size.x, c.min.y + c.size.y), highlight, 0, 0, 2.0f);
        ImGui::EndPopup();
    }
    // Painted after the loop so that a later tile's work cannot cover it. If several tiles
    // qualify, the last one is lit.
    if (lit) {
        const auto box = box_of(c, c.tiles[*lit]);
        draw->AddRect(box.min, box.max, highlight, 0, 0, lit_active ? 2.0f : 1.5f);
        draw->AddRectFilled(ImVec2(box.max.x - 8, box.max.y - 8), box.max, highlight, 1);
        grip(draw, box.min, highlight);
    }
    if (c.phone_areas) {
        const float xb = c.min.x + 0.8796296f * c.size.x, yc = c.min.y + 0.8020833f * c.size.y;
        const ImVec2 mouse = io.MousePos;
        // Held back while an area is hovered, so that a part's own hint is not replaced by this
        // one.
        if (mouse.x >= xb && mouse.x < c.min.x + c.size.x && mouse.y >= c.min.y && mouse.y < yc && !hit.hovered)
            ImGui::SetTooltip("%s", "The phone apps (Shorts, TikTok, Reels) put their like, comment and share buttons "
                                    "here. Keep words out of it.");
        else if (mouse.x >= c.min.x && mouse.x < c.min.x + c.size.x && mouse.y >= yc && mouse.y < c.min.y + c.size.y &&
                 !hit.hovered)
            ImGui::SetTooltip("%s", "The phone apps put the channel name and caption here. Keep words out of it.");
    }
}

}  // namespace app::ui

namespace app {

namespace {

// Measured as a straight distance: an offset of 0.0005 on both axes is about 0.0007 and passes.
// The tolerance absorbs the rounding left by box arithmetic.
bool within_a_thousandth(Point2 p, Point2 q) { return std::hypot(p.x - q.x, p.y - q.y) <= 0.001f; }

}  // namespace

// Both conditions are needed: a full-size box whose picture only fits inside it does not count,
// nor does a filling picture in a smaller box.
bool fills_the_screen(const PictureTile& tile) {
    return tile.gap == show::GapFill::Fill && within_a_thousandth(tile.min, {0, 0}) && within_a_thousandth(tile.max, {1, 1});
}

// Writes the chosen change into `edit` and closes the pop-up, so it must be called between
// BeginPopup and EndPopup. Answers whether the pointer is over "Fill the screen", which the caller
// uses to outline the frame beforehand.
bool portrait_box_menu(const PictureTile& tile, PortraitEdit& edit) {
    if (ui::button("Back to the standard place", tile.has_own_place)) {
        // With kind 0 the target goes back to its standard place, so the two corners are left at
        // zero.
        edit.place = PortraitPlace{tile.target, 0, {}, {}};
        ImGui::CloseCurrentPopup();
    }
    if (tile.fit == 1 && ui::button("Centre the picture", tile.pan.x != 0 || tile.pan.y != 0)) {
        edit.pan = std::pair{tile.target, Point2{0, 0}};
        ImGui::CloseCurrentPopup();
    }
    // Only the presence of fills_box matters, as a sign that the choice is offered; the tick
    // itself comes from `gap`. Unticking always gives Blurred, even if the gap was Black before it
    // was ticked.
    if (tile.fills_box) {
        bool fill = tile.gap == show::GapFill::Fill;
        if (ui::checkbox("Fill its box", fill,
                         "Enlarged until it covers its box, and cropped to it: drag the picture to choose the part "
                         "shown. Right for a backdrop. A camera enlarged this far can look soft.")) {
            edit.gap = std::pair{tile.target, fill ? show::GapFill::Fill : show::GapFill::Blurred};
            ImGui::CloseCurrentPopup();
        }
    }
    const bool whole = fills_the_screen(tile);
    if (ui::button("Fill the screen", !whole,
                   whole ? "It already fills the 9:16 picture."
                         : "Covers the whole 9:16 picture: its box made the size of the frame, and the picture "
                           "enlarged to cover it, cropped. Right for a backdrop. The 16:9 picture is not changed.")) {
        // Two edits at once: the box grows to the frame, and the gap changes so that the picture
        // covers it. Both are needed for fills_the_screen to hold afterwards.
        edit.place = PortraitPlace{tile.target, 1, {0, 0}, {1, 1}};
        edit.gap = std::pair{tile.target, show::GapFill::Fill};
        ImGui::CloseCurrentPopup();
    }
    // ImGui reports on the last item submitted, so this and the hover test must directly follow
    // the button. The flag lets a disabled button count as hovered too.
    const ImVec2 fill_min = ImGui::GetItemRectMin(), fill_max = ImGui::GetItemRectMax();
    edit.fill_screen_rect = std::array<float, 4>{fill_min.x, fill_min.y, fill_max.x, fill_max.y};
    return ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
}

// `tile` is null when nothing is selected. Each button is enabled only under a condition that
// implies a tile, and the dereferences after a click rely on that.
void portrait_place_buttons(const PictureTile* tile, PortraitEdit& edit) {
    constexpr const char* first_click = "Click a part of the picture first.";
    const bool own_place = tile && tile->has_own_place;
    if (ui::button("⟲ Standard place##portrait_standard", own_place,
                   own_place ? "Back to where a part of its kind goes in the portrait picture"
                   : tile    ? "It is in its standard place."
                             : first_click))
        edit.place = PortraitPlace{tile->target, 0, {}, {}};
    ImGui::SameLine();
    // Changes the box alone and leaves the gap as it is, unlike "Fill the screen" in the box menu.
    if (ui::button("⛶ Fill frame##portrait_fill", tile != nullptr, tile ? "Its box becomes the whole tall frame" : first_click))
        edit.place = PortraitPlace{tile->target, 1, {0, 0}, {1, 1}};
    ImGui::SameLine();
    // Only a picture that covers its box can be off centre: one that fits inside it has no pan.
    const bool off_centre = tile && tile->fit == 1 && (tile->pan.x != 0 || tile->pan.y != 0);
    if (ui::button("Centre##portrait_centre", off_centre,
                   off_centre ? "The picture back to the middle of its box"
                   : tile     ? "It is centred."
                              : first_click))
        edit.pan = std::pair{tile->target, Point2{0, 0}};
}

void paint_move_grip(ImDrawList* draw, ImVec2 at) {
    const ImU32 colour = IM_COL32(0x1E, 0x1E, 0x2E, 255);
    constexpr float arm = 5.5f, head = 2.5f;
    for (auto [dx, dy] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
        const ImVec2 tip(at.x + dx * arm, at.y + dy * arm);
        // Lies 2.5 behind the tip; swapping dx and dy then steps sideways from it for the two
        // barbs. For the right arrow the tip is at (5.5, 0) from the centre and the barbs end at
        // (3, 2.5) and (3, -2.5).
        const ImVec2 back(tip.x - dx * head, tip.y - dy * head);
        draw->AddLine(at, tip, colour, 1.5f);
        draw->AddLine(tip, ImVec2(back.x + dy * head, back.y + dx * head), colour, 1.5f);
        draw->AddLine(tip, ImVec2(back.x - dy * head, back.y - dx * head), colour, 1.5f);
    }
}

}  // namespace app
