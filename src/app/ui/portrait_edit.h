#pragma once
// The tall (9:16) picture's edit records and their arithmetic: what an edit applies to, the
// tiles the portrait editor draws, the edit of one frame, and moving, sizing and panning a
// tile's box, none of which ever leaves the canvas.
#include "show_records/live/shot_id.h"
#include "show_records/layout_shot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What a tall-picture edit applies to: a part of the layout group, a shot, or nothing.
struct PortraitTarget {
    enum class Tag : std::uint8_t { None, Part, Shot };
    Tag tag = Tag::None;
    show::LayoutPart part;
    ShotId shot;
    bool operator==(const PortraitTarget& other) const;
};

// A point or size in fractions of the canvas (or on screen, by context).
struct Point2 {
    float x = 0;
    float y = 0;
    bool operator==(const Point2&) const = default;
};

struct TileImage {
    std::optional<void*> texture;
    Point2 min, max;             // fractions of the canvas
    Point2 uv_min{0, 0}, uv_max{1, 1};
};

// One picture of the tall layout.
struct PictureTile {
    show::GapFill gap = show::GapFill::Blurred;
    enum class GapPicture : std::uint8_t { None, Texture, NoGap };
    GapPicture gap_picture = GapPicture::None;
    void* gap_texture = nullptr;
    Point2 backdrop_min, backdrop_max;
    std::vector<TileImage> pictures;
    std::optional<std::string> label;
    Point2 min{0, 0}, max{1, 1};  // the tall box, fractions of the canvas
    std::size_t row = 0;
    std::uint8_t fit = 0;  // 1: the picture covers its box and is cropped to it
    Point2 pan;
    Point2 pan_travel;
    PortraitTarget target;
    bool has_own_place = false;
    std::optional<bool> fills_box;
};

struct PortraitPlace {
    PortraitTarget target;
    std::uint8_t kind = 1;  // 0: back to the standard place; 1: custom
    Point2 min, max;
};

// The editor's output for one frame.
struct PortraitEdit {
    struct Select {
        std::size_t row = 0;
        Point2 point;
    };
    std::optional<Select> select;
    std::optional<PortraitPlace> place;
    std::optional<std::pair<PortraitTarget, show::GapFill>> gap;
    std::optional<std::pair<PortraitTarget, Point2>> pan;
    std::optional<std::array<float, 4>> menu_anchor;
    // Where a box menu's "Fill the screen" is drawn, while it shows (the tour points at it).
    std::optional<std::array<float, 4>> fill_screen_rect;
    bool committed = false;
    bool dragged = false;  // the place or pan came from the pointer dragging a box, its corner or picture
};

// A tile's box on a canvas (screen min and size), clamped into it; a coordinate that is not a
// number takes the canvas edge.
std::pair<Point2, Point2> tile_on_canvas(const PictureTile& tile, Point2 canvas_min, Point2 canvas_size);

// The box moved by `d` (fractions of the canvas), kept inside it with its size.
std::pair<Point2, Point2> portrait_move(Point2 min, Point2 max, Point2 d);
// The bottom-right corner moved by `d`: 0.06 × 0.03 at least, never past the frame.
std::pair<Point2, Point2> portrait_resize(Point2 min, Point2 max, Point2 d);
// The pan after the pointer moved `d` (fractions of the canvas): the picture follows the
// pointer on each axis with travel, within −1..1.
Point2 portrait_pan(Point2 pan, Point2 d, Point2 travel);

// Label boxes never overlap: a new box moves down (its height and 2 more) while it overlaps one
// already placed and its bottom is above the canvas bottom. Min corner and size on screen.
Point2 place_label(Point2 min, Point2 size, const std::vector<std::pair<Point2, Point2>>& placed, float canvas_bottom);

}  // namespace app
