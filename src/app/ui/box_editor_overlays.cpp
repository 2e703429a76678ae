/*
 * Turns the selected box's crop or mask into draggable areas, applies a drag to the item and draws
 * the result over the picture. The handles have to be measured and registered first, because the
 * drag step needs that SelectedHandles together with the resolved hit. Drawing takes no measured
 * handles but works its geometry out again from the item, so a drag applied before it already
 * shows. String ids tie the steps together: the drag and cursor code compare against the ids
 * registered here, so a renamed id must change in each place.
 */
#include "app/ui/box_editor_overlays.h"

#include "app/ui/mask_controls.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app::ui {
namespace {

const ImU32 mask_colour = IM_COL32(250, 179, 135, 255);
const ImU32 mask_guide = IM_COL32(175, 125, 95, 179);
const ImU32 cut_away = IM_COL32(0, 0, 0, 140);
constexpr float mask_handle_half = 7;  // the 14 × 14 size and turn areas

std::string crop_area_id(show::CropHandle handle) { return fmt::format("pip_crop/{}", show::crop_handle_id(handle)); }

// The second argument is half the side: a point at (50, 30) with 7 gives x 43, y 23 and a width
// and height of 14.
ScreenRect area_square(ScreenPoint at, float half) { return {at.x - half, at.y - half, 2 * half, 2 * half}; }

// Turns origin and size into left, top, right and bottom, the form the mask functions take.
EdgeRect edges(const ScreenRect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

// Rectangles that don't meet give a size of 0 instead of a negative one: x spans 0–10 and 20–25
// give x 20 and width 0.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// Place mode counts as masked too, which is how the thin guide gets drawn there. Crop mode
// doesn't, so the crop and mask overlays never appear together.
bool masked(const PipPicture& picture, const PictureItem& item) {
    return item.can_mask && item.mask_shape != show::MaskShape::None && picture.mode != BoxEditMode::Crop;
}

// An empty result means the crop drag gets no refit data. Otherwise it carries the source's size
// and the canvas aspect, with a height below 1 counted as 1 so the division can't meet zero: 1920
// by 1080 gives about 1.78.
std::optional<CropRefit> refit_of(const PipPicture& picture, const PictureItem& item) {
    if (!picture.keep_frame_shape || item.keeps_placement || item.fits_box == 1 || item.fixed_aspect ||
        !item.source_size)
        return std::nullopt;
    return CropRefit{item.source_size->first, item.source_size->second,
                     picture.canvas_w / std::max(picture.canvas_h, 1.0f)};
}

// The radius of 5 is smaller than the 7 of the square that takes the pointer, so a press just
// outside a mask dot still grabs it.
void dot(ImDrawList* draw, ScreenPoint at, ImU32 fill) {
    draw->AddCircleFilled(ImVec2(at.x, at.y), 5, fill);
    draw->AddCircle(ImVec2(at.x, at.y), 5, IM_COL32_BLACK, 0, 1);
}

void closed_line(ImDrawList* draw, const std::vector<ScreenPoint>& points, ImU32 colour, float width) {
    std::vector<ImVec2> line;
    line.reserve(points.size());
    for (const auto& p : points) line.emplace_back(p.x, p.y);
    // Fewer than two points make no line, so an empty outline draws nothing.
    if (line.size() >= 2) draw->AddPolyline(line.data(), static_cast<int>(line.size()), colour, ImDrawFlags_Closed, width);
}

// Darkens p around k in four bands that don't overlap, since the translucent fill would look
// darker where two met. With p from 0 to 100 both ways and k spanning x 10–60, y 20–80, the top
// and bottom bands run the full width at y 0–20 and 80–100, and the side bands fill x 0–10 and
// 60–100 between y 20 and 80 only.
void draw_crop(ImDrawList* draw, const ScreenRect& p, const ScreenRect& k) {
    const float px1 = p.x + p.w, py1 = p.y + p.h, kx1 = k.x + k.w, ky1 = k.y + k.h;
    if (p.w > 0) {
        if (p.y < k.y) draw->AddRectFilled(ImVec2(p.x, p.y), ImVec2(px1, k.y), cut_away);
        if (ky1 < py1) draw->AddRectFilled(ImVec2(p.x, ky1), ImVec2(px1, py1), cut_away);
    }
    if (ky1 > k.y) {
        if (p.x < k.x) draw->AddRectFilled(ImVec2(p.x, k.y), ImVec2(k.x, ky1), cut_away);
        if (kx1 < px1) draw->AddRectFilled(ImVec2(kx1, k.y), ImVec2(px1, ky1), cut_away);
    }
    draw->AddRect(ImVec2(k.x, k.y), ImVec2(kx1, ky1), mask_colour, 0, 0, 1.5f);
    for (auto corner : {show::CropHandle::TopLeft, show::CropHandle::TopRight, show::CropHandle::BottomLeft,
                        show::CropHandle::BottomRight}) {
        const auto at = crop_handle_point(k, corner);
        draw->AddCircleFilled(ImVec2(at.x, at.y), 4, mask_colour);
    }
}

void draw_mask(ImDrawList* draw, const PipPicture& picture, const PictureItem& item, const ScreenRect& p,
               const ScreenRect& f) {
    const bool editing = picture.mode == BoxEditMode::Mask;
    const auto clip = intersect(p, f);
    // The outline and handles are clipped to the whole area f, not to the picture, so they stay
    // visible where the mask reaches past the picture's edge. The border gets a tighter clip of
    // its own below, and each push needs its matching pop.
    draw->PushClipRect(ImVec2(f.x, f.y), ImVec2(f.x + f.w, f.y + f.h), true);
    if (editing) {
        // The picture outside the shape is dimmed; the shape itself shows the picture.
        draw->AddRectFilled(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.w, clip.y + clip.h), cut_away);
        paint_mask_outline(draw, edges(clip), edges(p), item.texture, item.name, item.mask_shape, item.mask_fit);
    }
    if (const auto border = mask_border_outline(item.mask_shape, item.mask_fit, edges(p))) {
        const auto& c = item.mask_fit.stroke_color;
        draw->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.w, clip.y + clip.h), true);
        closed_line(draw, border->points, IM_COL32(c[0], c[1], c[2], 255), border->width);
        draw->PopClipRect();
    }
    const auto outline = mask_outline(item.mask_shape, item.mask_fit, edges(p));
    closed_line(draw, outline.points, editing ? mask_colour : mask_guide, editing ? 2.0f : 1.0f);
    if (editing) {
        dot(draw, outline.max, IM_COL32_WHITE);
        // A circle looks the same at each angle, so it has no turn handle. add_selected_handles
        // tests for the same shape; the two must agree, or a dot would show with no area to grab.
        if (item.mask_shape != show::MaskShape::Circle) {
            const auto turn = mask_turn_handle_place(item.mask_shape, item.mask_fit, p, f);
            draw->AddLine(ImVec2(turn.edge.x, turn.edge.y), ImVec2(turn.at.x, turn.at.y), mask_colour, 1);
            dot(draw, turn.at, mask_colour);
        }
    }
    draw->PopClipRect();
}

}  // namespace

// The noted box holds the right and bottom edges, not a width and height.
void note_handle(std::string id, const ScreenRect& r) {
    DrawnItem note{"handle", std::move(id)};
    note.box = {r.x, r.y, r.x + r.w, r.y + r.h};
    record_item(std::move(note));
}

// Whether kept or outline is filled tells the drag step which mode applies. In Place mode, or in
// Mask mode for an item without a mask, both stay empty and no area is registered.
SelectedHandles add_selected_handles(HitResolver& hits, const PipPicture& picture, const PictureItem& item,
                                     const ScreenRect& p, const ScreenRect& f) {
    SelectedHandles out;
    out.picture = p;
    out.area = f;
    if (picture.mode == BoxEditMode::Crop) {
        const auto k = crop_kept_window(p, item.crop);
        out.kept = k;
        if (const auto move = crop_move_area(k)) {
            hits.add({"pip_crop_move", *move, false, true});
            out.grab_points.emplace_back("move", ScreenPoint{k.x + k.w / 2, k.y + k.h / 2});
        }
        for (const auto& handle : crop_handle_areas(k)) {
            hits.add({crop_area_id(handle.handle), handle.rect, false, true});
            note_handle(crop_area_id(handle.handle), handle.rect);
            out.grab_points.emplace_back(std::string(show::crop_handle_id(handle.handle)),
                                         crop_handle_point(k, handle.handle));
        }
    } else if (picture.mode == BoxEditMode::Mask && masked(picture, item)) {
        const auto outline = mask_outline(item.mask_shape, item.mask_fit, edges(p));
        out.outline = outline;
        const ScreenRect bounds{outline.min.x, outline.min.y, outline.max.x - outline.min.x,
                                outline.max.y - outline.min.y};
        // Only the part of the mask's bounds inside f takes the pointer, and the grab point is the
        // middle of that part: bounds of x 50–150 with f ending at 120 give a body of 50–120 and a
        // grab at 85.
        const auto body = intersect(bounds, f);
        hits.add({"mask_body", body, false, true});
        out.grab_points.emplace_back("body", ScreenPoint{body.x + body.w / 2, body.y + body.h / 2});
        hits.add({"mask_size", area_square(outline.max, mask_handle_half), false, true});
        out.grab_points.emplace_back("size", outline.max);
        if (item.mask_shape != show::MaskShape::Circle) {
            const auto turn = mask_turn_handle_place(item.mask_shape, item.mask_fit, p, f);
            out.turn = turn;
            hits.add({"mask_turn", area_square(turn.at, mask_handle_half), false, true});
            out.grab_points.emplace_back("turn", turn.at);
        }
    }
    return out;
}

// Crop, mask size and mask position build on the item's current value plus the pointer's step,
// while turning uses the pointer's position around the centre. Nothing changes unless the pointer
// is down and an area is being dragged.
bool drag_selected_handles(PipPicture& picture, PictureItem& item, const SelectedHandles& handles,
                           const HitResult& hit, const PointerFrame& pointer) {
    if (!hit.dragged || !pointer.down) return false;
    const auto& id = *hit.dragged;
    const float pw = handles.picture.w, ph = handles.picture.h;
    if (handles.kept) {
        if (id == "pip_crop_move") {
            item.crop = crop_after_move(item.crop, pointer.dx, pointer.dy, pw, ph);
            return true;
        }
        if (!id.starts_with("pip_crop/")) return false;
        // Nine is the length of "pip_crop/", so "pip_crop/cl" leaves "cl".
        const auto handle = show::crop_handle_from_id(std::string_view(id).substr(9));
        if (!handle) return false;
        item.crop = crop_after_handle(item.crop, *handle, pointer.dx, pointer.dy, pw, ph, refit_of(picture, item));
        return true;
    }
    if (!handles.outline) return false;
    if (id == "mask_turn" && handles.turn) {
        const float dx = pointer.x - handles.turn->centre.x, dy = pointer.y - handles.turn->centre.y;
        // A position that isn't finite keeps the old rotation, so no NaN angle gets into the item;
        // the drag still counts as handled.
        if (std::isfinite(dx) && std::isfinite(dy)) item.mask_fit.rotation = turn_angle(handles.turn->side, dx, dy);
        return true;
    }
    if (id == "mask_size") {
        item.mask_fit.size = mask_size_after_drag(item.mask_fit.size, pointer.dx, pointer.dy, pw, ph);
        return true;
    }
    if (id == "mask_body") {
        mask_move_after_drag(item.mask_fit, pointer.dx, pointer.dy, pw, ph);
        return true;
    }
    return false;
}

void draw_selected_overlays(ImDrawList* draw, const PipPicture& picture, const PictureItem& item, const ScreenRect& p,
                            const ScreenRect& f) {
    if (picture.mode == BoxEditMode::Crop) draw_crop(draw, p, crop_kept_window(p, item.crop));
    else if (masked(picture, item)) draw_mask(draw, picture, item, p, f);
}

namespace {
BoxEditorGrabs kept_grabs;  // the editor runs on the main thread only
}  // namespace

// The reference follows the stored value: the next keep_box_editor_grabs replaces what it shows,
// so take a copy to hold on to one frame's grabs.
const BoxEditorGrabs& last_box_editor_grabs() { return kept_grabs; }
void keep_box_editor_grabs(BoxEditorGrabs grabs) { kept_grabs = std::move(grabs); }

bool handle_cursor(const std::string& hovered, bool dragged) {
    using H = show::CropHandle;
    if (hovered == "mask_turn") {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);  // GLFW 3.3 has no crosshair among ImGui's shapes
        return true;
    }
    if (hovered == "mask_size") {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
        return true;
    }
    if (hovered == "mask_body" || hovered == "pip_crop_move") {
        ImGui::SetMouseCursor(dragged ? ImGuiMouseCursor_ResizeAll : ImGuiMouseCursor_Hand);
        return true;
    }
    if (!hovered.starts_with("pip_crop/")) return false;
    const auto handle = show::crop_handle_from_id(std::string_view(hovered).substr(9));
    if (!handle) return false;
    // Opposite corners share a diagonal, so four cursor shapes cover eight handles.
    switch (*handle) {
    case H::Left:
    case H::Right: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW); break;
    case H::Top:
    case H::Bottom: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS); break;
    case H::TopLeft:
    case H::BottomRight: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE); break;
    case H::TopRight:
    case H::BottomLeft: ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNESW); break;
    }
    return true;
}

}  // namespace app::ui
