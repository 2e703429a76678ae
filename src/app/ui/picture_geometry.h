#pragma once
// Small rectangle helpers of the picture editors and tiles: fitting content of a given shape into
// a box, the angle a rotate handle asks for, and the cell of a picture tile a picture takes.
#include "show_records/geometry.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace app {

// A rectangle on screen or in a frame, by its left-top corner and size.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The largest box of the content's proportions (a × b, in units scaled by c × d) that fits in
// `rect`: centred, or, when `anchor_aware`, against the edges the anchor names.
ScreenRect fit_box(const ScreenRect& rect, bool anchor_aware, const show::BoxAnchor& anchor, float a, float b, float c,
                   float d);

// The angle in degrees (−180, 180] a rotate handle dragged to (dx, dy) from the box centre asks
// for; within 3 degrees of a multiple of 45 it snaps there, else whole degrees. With `flag` set
// the handle rests straight above the centre, without it straight below.
float rotation_from_drag(bool flag, float dx, float dy);

// Which part of a picture tile a picture takes.
struct TileSlot {
    struct Whole {};
    struct Grid {
        bool header = false;
        std::uint32_t index = 0;
        std::uint32_t count = 0;
    };
    struct Wide {};
    struct Boxed {};
    struct TopBand {};
    struct LowerBand {};
    std::variant<Whole, Grid, Wide, Boxed, TopBand, LowerBand> value;
};

struct TileCell {
    float min_x = 0, min_y = 0, max_x = 1, max_y = 1;  // fractions of the tile
    bool fixed_region = false;
    bool bottom_aligned = false;
};

TileCell tile_grid_cell(const TileSlot& slot);

// A picture drawn at its own pixel size instead of filling its box.
struct OwnSizePicture {
    bool own_size = false;
    std::uint32_t texture_w = 0, texture_h = 0;  // the loaded texture, 0 when none
    std::optional<float> scale;                   // with the texture size it was recorded for
    std::uint32_t scale_for_w = 0, scale_for_h = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> source_size;
};

// The on-screen rectangle of the picture: its box when it fills the box, else its own size
// scaled as the picture is (canvas_w pixels shown `picture_w` wide), centred on the box.
ScreenRect fit_texture_size(const OwnSizePicture& item, const ScreenRect& box, float canvas_w, float picture_w);

}  // namespace app
