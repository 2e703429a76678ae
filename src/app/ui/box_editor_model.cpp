/*
 * Decides which area owns the pointer and applies the resulting drags and clicks to the boxes of a
 * picture. Box rectangles are fractions of the canvas; the measuring functions map them to screen
 * points inside the picture area. HitResolver looks at one frame's areas, while the caller's
 * PointerHold carries a press from frame to frame by area id. Moves and corner sizing produce a
 * new rectangle, limited to the canvas, and write_back then cleans it of NaN and refits it to the
 * picture. Selecting a box also sets the edit mode, and check_mode corrects a mode the box cannot
 * take.
 */
#include "app/ui/box_editor_model.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Right and bottom edges are outside, so two boxes that touch never both claim the point on their
// shared edge.
bool inside_rect(const ScreenRect& r, float x, float y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// A value that is not a number counts as 0.
float nan_as_zero(float v) { return std::isnan(v) ? 0.0f : v; }

// A clamp whose upper limit never falls below its lower one.
float hold(float v, float lo, float hi) { return std::clamp(nan_as_zero(v), lo, std::max(hi, lo)); }

// An item without a shot id is never part of the group.
bool in_multi(const std::vector<ShotId>& multi, const std::optional<ShotId>& id) {
    return id && std::find(multi.begin(), multi.end(), *id) != multi.end();
}

// The direction a corner's handle pulls in, per axis.
std::pair<float, float> corner_direction(BoxCorner corner) {
    switch (corner) {
        case BoxCorner::LeftTop: return {-1, -1};
        case BoxCorner::RightTop: return {1, -1};
        case BoxCorner::LeftBottom: return {-1, 1};
        case BoxCorner::RightBottom: return {1, 1};
    }
    return {1, 1};
}

}  // namespace

const HitArea* HitResolver::topmost(float x, float y) const {
    // Walks backwards because later areas lie on top. An area that neither clicks nor drags is
    // passed over and lets the pointer through to what is below.
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it)
        if ((it->clicks || it->drags) && inside_rect(it->rect, x, y)) return &*it;
    return nullptr;
}

// Gives null when the held id was not registered this frame; resolve then reports no hover, drag
// or click for it.
const HitArea* HitResolver::find(const std::string& id) const {
    for (const auto& area : areas_)
        if (area.id == id) return &area;
    return nullptr;
}

// The steps depend on their order: the press sets the hold, hover and drag read it, movement marks
// it, and the release judges click or drag before clearing it.
HitResult HitResolver::resolve(const PointerFrame& pointer, PointerHold& hold) const {
    HitResult out;
    if (pointer.pressed) {
        const auto* top = topmost(pointer.x, pointer.y);
        hold.area = top ? top->id : std::string();
        // A press on nothing is held too, so moving onto a box with the button down does not hover
        // or grab it.
        hold.held = true;
    }
    const HitArea* held = hold.held && hold.area ? find(*hold.area) : nullptr;
    // While held, the pressed area stays hovered even when the pointer leaves it.
    if (held) out.hovered = held->id;
    else if (!hold.held)
        if (const auto* top = topmost(pointer.x, pointer.y)) out.hovered = top->id;
    if (held && held->drags && (pointer.down || pointer.released)) out.dragged = held->id;
    // Stays set until the hold ends, so a pointer that wanders off and returns to its start still
    // does not click.
    if (held && pointer.down && (pointer.dx != 0 || pointer.dy != 0)) hold.moved = true;
    // The second condition ends a hold whose release was never reported, which would otherwise
    // block hovering until the next press and release.
    if (pointer.released || (!pointer.down && hold.held)) {
        if (held && held->clicks && !hold.moved && inside_rect(held->rect, pointer.x, pointer.y)) out.clicked = held->id;
        out.drag_ended = held && held->drags && hold.moved;
        // Must come last, since the click and drag_ended tests above read `moved`.
        hold = {};
    }
    return out;
}

PictureArea picture_area(float available_w, float canvas_w, float canvas_h, float room) {
    float aspect = canvas_w / std::max(canvas_h, 1.0f);
    // A zero, negative, infinite or NaN aspect falls back to 16:9, which keeps the division below
    // sound.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
    PictureArea out;
    out.strip_w = std::min(std::max(nan_as_zero(available_w), 0.0f), 360.0f);
    // The height follows the width unless room is short. With 500 available, a 16:9 canvas and
    // room 100, the strip is 360 × 120 and the area is about 213 wide, centred with 73 on either
    // side.
    out.strip_h = std::min(out.strip_w / aspect, std::max(nan_as_zero(room), 120.0f));
    const float w = aspect * out.strip_h;
    out.area = {(out.strip_w - w) / 2, 0, w, out.strip_h};
    return out;
}

ScreenRect picture_draw_rect(const ScreenRect& box, bool fitted, const show::CropFraction& crop,
                             std::optional<std::pair<std::uint32_t, std::uint32_t>> source_size,
                             std::optional<std::pair<float, float>> texture_size, float canvas_w, float area_w) {
    if (!source_size) return box;
    float sw = static_cast<float>(source_size->first), sh = static_cast<float>(source_size->second);
    if (fitted) {
        if (texture_size && texture_size->first > 0 && texture_size->second > 0 && sw > 0 && sh > 0) {
            const float source_aspect = sw / sh;
            // When the texture's aspect differs from the stated source size by more than 1 %, the
            // texture's shape is used, for example 1080 × 1920 pixels for a source given as 1920 ×
            // 1080.
            if (std::abs(texture_size->first / texture_size->second - source_aspect) > 0.01f * source_aspect)
                sw = texture_size->first, sh = texture_size->second;
        }
        const float kw = (1 - crop.left - crop.right) * sw, kh = (1 - crop.top - crop.bottom) * sh;
        if (!(kw > 0) || !(kh > 0)) return box;
        // Fits the kept part whole inside the box and centres it: an uncropped 1920 × 1080 source
        // in a 200 × 200 box is drawn 200 × 112.5.
        const float qx = box.w / kw, qy = box.h / kh;
        // std::min returns its first argument when a comparison with NaN fails, so a NaN qy
        // already yields qx and only qx needs a test.
        const float k = std::isnan(qx) ? qy : std::min(qx, qy);
        const float w = kw * k, h = kh * k;
        return {box.x + box.w / 2 - w / 2, box.y + box.h / 2 - h / 2, w, h};
    }
    // Without fitting, the source keeps its canvas scale, reduced further when the box is narrower
    // than the area. Canvas 1920, area 480 and box 240 give 0.25 · 0.5, so a source 400 wide is
    // drawn 50 wide. The crop plays no part here.
    const float m = (area_w > 0 && box.w > 0) ? std::min(box.w / area_w, 1.0f) : 1.0f;
    const float f = area_w / std::max(canvas_w, 1.0f) * m;
    const float w = sw * f, h = sh * f;
    return {box.x + box.w / 2 - w / 2, box.y + box.h / 2 - h / 2, w, h};
}

ScreenRect box_on_screen(const PictureItem& item, const ScreenRect& area) {
    return {area.x + item.rect.x * area.w, area.y + item.rect.y * area.h, item.rect.w * area.w, item.rect.h * area.h};
}

ScreenRect visible_on_screen(const PictureItem& item, const ScreenRect& area, float canvas_w) {
    OwnSizePicture own;
    own.own_size = item.own_size;
    if (item.texture) own.texture_w = item.texture->width, own.texture_h = item.texture->height;
    if (item.texture_scale) {
        own.scale = item.texture_scale->scale;
        own.scale_for_w = item.texture_scale->width;
        own.scale_for_h = item.texture_scale->height;
    }
    own.source_size = item.source_size;
    return fit_texture_size(own, box_on_screen(item, area), canvas_w, area.w);
}

bool may_crop(const PictureItem& item) {
    return item.is_shot && !item.slideshow && !item.own_size && !item.fills_frame && item.source_size.has_value();
}

void check_mode(PipPicture& picture) {
    const PictureItem* item = picture.selected_item();
    const bool crop_ok = item && may_crop(*item);
    const bool mask_ok = item && item->can_mask;
    // First drops a mode the box cannot take to Place; the next test then moves a place-locked box
    // on to Crop or Mask. A locked box that allows neither stays in Place, so Place mode alone
    // does not mean the box may be moved.
    if ((picture.mode == BoxEditMode::Crop && !crop_ok) || (picture.mode == BoxEditMode::Mask && !mask_ok))
        picture.mode = BoxEditMode::Place;
    if (picture.mode == BoxEditMode::Place && item && item->place_locked)
        picture.mode = crop_ok ? BoxEditMode::Crop : mask_ok ? BoxEditMode::Mask : BoxEditMode::Place;
}

std::optional<float> kept_aspect(const PipPicture& picture) {
    const PictureItem* item = picture.selected_item();
    if (!item) return std::nullopt;
    std::optional<float> aspect;
    if (item->fits_box == 1) aspect = item->fixed_aspect.value_or(item->rect.w / std::max(item->rect.h, 0.0001f));
    else if (item->fixed_aspect) aspect = item->fixed_aspect;
    else if (picture.keep_frame_shape && !item->keeps_placement) aspect = 1.0f;
    // size_by_corner divides by this value, so anything not finite and above 0 becomes free
    // sizing, as does a box without width or height.
    if (!aspect || !std::isfinite(*aspect) || !(*aspect > 0) || !(item->rect.w > 0) || !(item->rect.h > 0))
        return std::nullopt;
    return aspect;
}

void move_selected(PipPicture& picture, float dx, float dy, const std::vector<ShotId>& multi,
                   const show::NormRect& visible) {
    PictureItem* item = picture.selected_item();
    if (!item) return;
    auto& r = item->rect;
    // For a picture drawn at its own size the visible rectangle must stay on the canvas, not the
    // box. A box 0.5 wide with 0.2 visible may have its centre at 0.1, which puts x at −0.15. A
    // visible part as large as the canvas is centred. Such a box moves without the group.
    if (item->own_size) {
        auto centre = [](float half, float old_centre, float d) {
            return half >= 0.5f ? 0.5f : std::clamp(nan_as_zero(old_centre + d), half, 1 - half);
        };
        const float cx = centre(visible.w / 2, r.x + r.w / 2, dx);
        const float cy = centre(visible.h / 2, r.y + r.h / 2, dy);
        r.x = cx - r.w / 2;
        r.y = cy - r.h / 2;
        return;
    }
    // The move that is really possible, not the one asked for: x 0.6, width 0.3 and dx 0.2 stop at
    // 0.7, so mx is 0.1.
    float mx = hold(r.x + dx, 0, 1 - r.w) - nan_as_zero(r.x);
    float my = hold(r.y + dy, 0, 1 - r.h) - nan_as_zero(r.y);
    std::vector<PictureItem*> group;
    if (!multi.empty())
        for (std::size_t i = 0; i < picture.items.size(); ++i) {
            auto& other = picture.items[i];
            if (i == picture.selected || other.place_locked || other.keeps_placement || !in_multi(multi, other.shot_id))
                continue;
            const auto& o = other.rect;
            // Each group member can shorten the shared move further: one at 0.65 with width 0.3
            // has 0.05 left, so everything moves 0.05. The inner max keeps the clamp's limits in
            // order for a member wider than the canvas.
            mx = std::clamp(mx, -o.x, std::max(1 - o.w - o.x, -o.x));
            my = std::clamp(my, -o.y, std::max(1 - o.h - o.y, -o.y));
            group.push_back(&other);
        }
    r.x = nan_as_zero(r.x) + mx;
    r.y = nan_as_zero(r.y) + my;
    // Members move only after the whole group has limited mx and my, which keeps the distances
    // between the boxes.
    for (auto* other : group) {
        other->rect.x += mx;
        other->rect.y += my;
    }
}

std::optional<BoxCorner> box_corner_named(std::string_view name) {
    for (auto corner : box_corners)
        if (name == box_corner_name(corner)) return corner;
    return std::nullopt;
}

const char* box_corner_name(BoxCorner corner) {
    switch (corner) {
        case BoxCorner::LeftTop: return "lt";
        case BoxCorner::RightTop: return "rt";
        case BoxCorner::LeftBottom: return "lb";
        case BoxCorner::RightBottom: return "rb";
    }
    return "rb";
}

show::NormRect size_by_corner(const show::NormRect& rect, BoxCorner corner, float dx, float dy,
                              std::optional<float> aspect) {
    // The edges opposite a left or top handle, taken from the old rectangle so that they stay
    // fixed during the sizing.
    const float right = rect.x + rect.w, bottom = rect.y + rect.h;
    show::NormRect r = rect;
    switch (corner) {
        case BoxCorner::LeftTop:
            // Left and top handles move the origin and derive the size from the fixed edge: x 0.2,
            // width 0.4 and dx 0.1 give x 0.3 and width 0.3. Right and bottom handles change the
            // size alone.
            r.x = hold(rect.x + dx, 0, right - 0.01f);
            r.y = hold(rect.y + dy, 0, bottom - 0.01f);
            r.w = right - r.x;
            r.h = bottom - r.y;
            break;
        case BoxCorner::RightTop:
            r.w = hold(rect.w + dx, 0.01f, 1 - rect.x);
            r.y = hold(rect.y + dy, 0, bottom - 0.01f);
            r.h = bottom - r.y;
            break;
        case BoxCorner::LeftBottom:
            r.x = hold(rect.x + dx, 0, right - 0.01f);
            r.w = right - r.x;
            r.h = hold(rect.h + dy, 0.01f, 1 - rect.y);
            break;
        case BoxCorner::RightBottom:
            r.w = hold(rect.w + dx, 0.01f, 1 - rect.x);
            r.h = hold(rect.h + dy, 0.01f, 1 - rect.y);
            break;
    }
    if (!aspect) return r;
    const auto [sx, sy] = corner_direction(corner);
    // Room runs from the fixed corner to the canvas edge the handle is pulled towards.
    const float room_w = sx < 0 ? right : 1 - rect.x;
    const float room_h = sy < 0 ? bottom : 1 - rect.y;
    float w = std::min(room_w, std::max(r.w, 0.01f));
    // With an aspect, the height comes from the width and dy has no effect. If the height does not
    // fit, it takes the room and the width follows: aspect 1, width 0.4 and room 0.3 give 0.3 ×
    // 0.3.
    float h = w / *aspect;
    if (h > room_h) {
        h = room_h;
        w = room_h * *aspect;
    }
    r.w = w;
    r.h = h;
    // Placed from the old rectangle, because the x and y worked out above belong to the size
    // before the aspect was applied.
    r.x = std::max(sx < 0 ? right - w : rect.x, 0.0f);
    r.y = std::max(sy < 0 ? bottom - h : rect.y, 0.0f);
    return r;
}

show::NormRect size_own_size_box(const show::NormRect& rect, BoxCorner corner, float dx, float dy,
                                 const ScreenRect& visible, const ScreenRect& area) {
    const auto [sx, sy] = corner_direction(corner);
    // Multiplying by the corner's direction makes an outward pull positive at any corner. On a
    // visible 200 × 100, dragging the right bottom by (20, 5) gives 0.1 and 0.05; the larger one
    // leads, so the factor is 1.1.
    const float gx = dx * sx / std::max(visible.w, 1.0f), gy = dy * sy / std::max(visible.h, 1.0f);
    const float wide = std::max(rect.w, 0.01f);
    float factor = 1 + (std::abs(gy) > std::abs(gx) ? gy : gx);
    // Holds the new box width to 0.05..1 of the canvas: a width of 0.5 allows factors from 0.1 to
    // 2.
    factor = std::max(hold(factor, 0.05f / wide, 1 / wide), 0.01f);
    auto centre = [&](float half, float opposite, float origin, float size, float direction) {
        if (half >= 0.5f) return 0.5f;
        // Starts at the visible edge opposite the handle and goes half the new size towards the
        // handle. The clamp then keeps the visible part on the canvas, which can shift that
        // opposite edge when space runs out.
        return std::clamp(nan_as_zero((opposite - origin) / size + direction * half), half, 1 - half);
    };
    const float vx = visible.w * factor / 2 / std::max(area.w, 1.0f);
    const float vy = visible.h * factor / 2 / std::max(area.h, 1.0f);
    const float opposite_x = sx < 0 ? visible.x + visible.w : visible.x;
    const float opposite_y = sy < 0 ? visible.y + visible.h : visible.y;
    const float cx = centre(vx, opposite_x, area.x, std::max(area.w, 1.0f), sx);
    const float cy = centre(vy, opposite_y, area.y, std::max(area.h, 1.0f), sy);
    show::NormRect r;
    r.w = rect.w * factor;
    r.h = rect.h * factor;
    // The box shares its centre with the visible rectangle, so its own edges may lie outside the
    // canvas.
    r.x = cx - r.w / 2;
    r.y = cy - r.h / 2;
    return r;
}

void click_box(PipPicture& picture, std::size_t index, bool toggle_modifier, BoxEditorRequests& requests) {
    // A click on the box already selected does nothing, with or without the modifier.
    if (index >= picture.items.size() || index == picture.selected) return;
    const auto& item = picture.items[index];
    if (toggle_modifier) {
        if (item.shot_id) requests.toggle = item.shot_id;
        return;
    }
    requests.clear = true;
    select_box(picture, index);
}

void select_box(PipPicture& picture, std::size_t index) {
    if (index >= picture.items.size()) return;
    const auto& item = picture.items[index];
    picture.selected = index;
    if (!item.place_locked) picture.mode = BoxEditMode::Place;
    else if (item.can_mask && item.mask_shape != show::MaskShape::None) picture.mode = BoxEditMode::Mask;
    else picture.mode = BoxEditMode::Crop;
}

void fit_box_to_picture(PictureItem& item, float canvas_w, float canvas_h) {
    if (item.fits_box != 1 || item.slideshow || !item.source_size) return;
    float sw = static_cast<float>(item.source_size->first), sh = static_cast<float>(item.source_size->second);
    if (item.texture && item.texture->width != 0 && item.texture->height != 0 && sw > 0 && sh > 0) {
        const float tw = static_cast<float>(item.texture->width), th = static_cast<float>(item.texture->height);
        if (std::abs(tw / th - sw / sh) > 0.01f * (sw / sh)) sw = tw, sh = th;
    }
    const auto& c = item.crop;
    const float kw = sw * (1 - c.left - c.right), kh = sh * (1 - c.top - c.bottom);
    auto& r = item.rect;
    const float bw = r.w * canvas_w, bh = r.h * canvas_h;
    // Leaves the box alone when the crop keeps nothing or the canvas or box has no size, which
    // also guards the divisions below.
    if (!(kw > 0) || !(kh > 0) || !(bw > 0) || !(bh > 0)) return;
    const float qx = bw / kw, qy = bh / kh;
    // A box of 0.5 × 0.5 on 1920 × 1080 is 960 × 540; a square 1080 picture scales by 0.5 to 540 ×
    // 540, so the width becomes 0.28125. A box that already has the picture's shape keeps its
    // size, so repeating this each frame does not shrink it.
    const float k = std::isnan(qx) ? qy : std::min(qx, qy);
    const float w = std::clamp(kw * k / canvas_w, 0.01f, 1.0f), h = std::clamp(kh * k / canvas_h, 0.01f, 1.0f);
    r = {std::clamp(r.x + r.w / 2 - w / 2, 0.0f, 1.0f), std::clamp(r.y + r.h / 2 - h / 2, 0.0f, 1.0f), w, h};
}

void write_back(PipPicture& picture) {
    PictureItem* item = picture.selected_item();
    if (!item) return;
    auto& r = item->rect;
    // move_selected and size_own_size_box can give an own-size box a negative origin, and a lower
    // limit of 0 would undo that.
    const float lo = item->own_size ? -1.0f : 0.0f;
    r.x = std::clamp(nan_as_zero(r.x), lo, 1.0f);
    r.y = std::clamp(nan_as_zero(r.y), lo, 1.0f);
    // std::clamp passes NaN through, so a NaN size is replaced by the smallest one first.
    r.w = std::clamp(std::isnan(r.w) ? 0.01f : r.w, 0.01f, 1.0f);
    r.h = std::clamp(std::isnan(r.h) ? 0.01f : r.h, 0.01f, 1.0f);
    // In Crop mode the box keeps its shape while the kept part changes; the refit happens once
    // another mode is active. A place-locked box is not refitted at all.
    if (picture.mode != BoxEditMode::Crop && !item->place_locked)
        fit_box_to_picture(*item, picture.canvas_w, picture.canvas_h);
}

}  // namespace app
