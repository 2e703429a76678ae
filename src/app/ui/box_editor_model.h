#pragma once
// The box editor's picture and the arithmetic of editing it: which area takes the pointer, the
// mode check, moving and sizing the selected box, selection by click and the write-back. The
// drawing (app/ui/box_editor.h) only measures the screen and calls these.
#include "app/ui/picture_geometry.h"
#include "app/ui/picture_item.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class BoxEditMode : std::uint8_t { Place = 0, Crop = 1, Mask = 2 };

// A picture of the rest of the cue drawn behind the boxes.
struct BackdropPicture {
    PictureTexture texture;
    std::optional<ShotId> shot_id;
    bool own_size = false;  // drawn at its shot's source size, else filling the picture area
};

// Which area holds the pointer from a press until its release. Areas are registered each frame
// in drawing order; the one registered later is on top. ImGui gives hover to the first item, so
// this is kept apart from it.
struct PointerHold {
    std::optional<std::string> area;  // the area pressed; empty text: a press on nothing
    bool held = false;
    bool moved = false;  // the pointer moved while held: a drag, not a click
};

// The open PiP picture.
struct PipPicture {
    float canvas_w = 1920;
    float canvas_h = 1080;
    std::vector<PictureItem> items;
    std::size_t selected = 0;  // past the end: nothing selected
    BoxEditMode mode = BoxEditMode::Place;
    bool keep_frame_shape = false;
    bool name_follows_person = true;
    float controls_height = 60;
    std::optional<BackdropPicture> backdrop;
    std::vector<BackdropPicture> layer_pictures;
    // The release rule of the editor drawn over Preview.
    std::string items_key;
    bool pressed_in_editor = false;
    std::string key_at_press;
    PointerHold pointer;
    // When a drag on a box its placement holds last began (the window's clock, seconds): why it
    // stays put is shown for a while.
    std::optional<double> held_drag_at;

    PictureItem* selected_item() { return selected < items.size() ? &items[selected] : nullptr; }
    const PictureItem* selected_item() const { return selected < items.size() ? &items[selected] : nullptr; }
};

// What the editor asks its caller for: toggle a shot in the multi-selection, or clear it.
struct BoxEditorRequests {
    std::optional<ShotId> toggle;
    bool clear = false;
};

// ---- which area takes the pointer ----------------------------------------------------------

struct HitArea {
    std::string id;
    ScreenRect rect;
    bool clicks = false;
    bool drags = false;
};

// One frame's pointer as the editor sees it.
struct PointerFrame {
    float x = 0, y = 0;
    float dx = 0, dy = 0;  // movement since the last frame
    bool pressed = false;  // went down this frame
    bool down = false;
    bool released = false;  // went up this frame
};

// What the areas got this frame.
struct HitResult {
    std::optional<std::string> hovered;  // the topmost area under the pointer
    std::optional<std::string> dragged;  // a drag area held, moved by the pointer's delta
    std::optional<std::string> clicked;  // a click area pressed and released over it, unmoved
    bool drag_ended = false;             // the held drag area was let go after moving
};

class HitResolver {
public:
    void add(HitArea area) { areas_.push_back(std::move(area)); }
    const std::vector<HitArea>& areas() const { return areas_; }
    // The topmost area containing the point, if any.
    const HitArea* topmost(float x, float y) const;
    // Resolves the frame: a press takes the topmost area (a drag-only area keeps the press from
    // everything below it); the hold lasts until the release.
    HitResult resolve(const PointerFrame& pointer, PointerHold& hold) const;

private:
    const HitArea* find(const std::string& id) const;
    std::vector<HitArea> areas_;
};

// ---- measurements ---------------------------------------------------------------------------

// The strip the picture takes in the panel and the picture area F centred in it (outside the
// overlay): `available_w` the panel's width, `room` A − U − controls height − 2·spacing.
struct PictureArea {
    float strip_w = 0, strip_h = 0;
    ScreenRect area;  // relative to the strip's top-left corner
};
PictureArea picture_area(float available_w, float canvas_w, float canvas_h, float room);

// Where a box's picture is drawn inside its box rectangle.
ScreenRect picture_draw_rect(const ScreenRect& box, bool fitted, const show::CropFraction& crop,
                             std::optional<std::pair<std::uint32_t, std::uint32_t>> source_size,
                             std::optional<std::pair<float, float>> texture_size, float canvas_w, float area_w);

// The item's box on screen for a picture area.
ScreenRect box_on_screen(const PictureItem& item, const ScreenRect& area);
// Its visible rectangle: the box unless it is drawn at its own pixel size.
ScreenRect visible_on_screen(const PictureItem& item, const ScreenRect& area, float canvas_w);

// ---- rules ------------------------------------------------------------------------------------

// Whether the item may be cropped (one shot with a known source size that fills its own box).
bool may_crop(const PictureItem& item);
// The mode after the toolbar: a mode the selected box cannot take falls back.
void check_mode(PipPicture& picture);
// The aspect (w/h in canvas fractions) that corner sizing keeps, none when it sizes freely.
std::optional<float> kept_aspect(const PipPicture& picture);

// A body drag of the selected box by (dx, dy) canvas fractions; group members in `multi` move
// with it by the same, limited move. `visible` is its visible rectangle in canvas fractions.
void move_selected(PipPicture& picture, float dx, float dy, const std::vector<ShotId>& multi,
                   const show::NormRect& visible);

// The corner handles, in the order they are registered.
enum class BoxCorner : std::uint8_t { LeftTop, RightTop, LeftBottom, RightBottom };
inline constexpr BoxCorner box_corners[] = {BoxCorner::LeftTop, BoxCorner::RightTop, BoxCorner::LeftBottom,
                                           BoxCorner::RightBottom};
std::optional<BoxCorner> box_corner_named(std::string_view name);
const char* box_corner_name(BoxCorner corner);

// A corner of a box sized by (dx, dy) canvas fractions, the opposite corner fixed, 0.01 at
// least; with an aspect, the width leads within the room up to the fixed corner.
show::NormRect size_by_corner(const show::NormRect& rect, BoxCorner corner, float dx, float dy,
                              std::optional<float> aspect);
// A box drawn at its own size scales evenly by a corner dragged (dx, dy) points; `visible` and
// `area` on screen.
show::NormRect size_own_size_box(const show::NormRect& rect, BoxCorner corner, float dx, float dy,
                                 const ScreenRect& visible, const ScreenRect& area);

// A click on another box: Shift or Ctrl toggles its shot, else it becomes the selection.
void click_box(PipPicture& picture, std::size_t index, bool toggle_modifier, BoxEditorRequests& requests);
// Makes the item at `index` the selected box, in the mode its box takes first: Place when it
// may be placed, else Mask when it has a shape, else Crop.
void select_box(PipPicture& picture, std::size_t index);

// A box fitted into its own shape (fits_box 1) takes the shape of its picture's kept part,
// about its centre; any other box is left as it is.
void fit_box_to_picture(PictureItem& item, float canvas_w, float canvas_h);

// The end of a frame with a box selected: its rectangle held to the canvas, and, outside Crop
// mode, refitted to its picture's kept part.
void write_back(PipPicture& picture);

}  // namespace app
