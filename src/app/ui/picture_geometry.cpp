/*
 * Works out rectangles, angles and tile cells from plain numbers, with no state kept between
 * calls. The functions don't call one another: each takes its whole input as arguments and guards
 * its own divisions or odd input. Screen results are in the units of the rectangle passed in, tile
 * cells in fractions of the tile.
 */
#include "app/ui/picture_geometry.h"

#include "base/saturating.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

ScreenRect fit_box(const ScreenRect& rect, bool anchor_aware, const show::BoxAnchor& anchor, float a, float b, float c,
                   float d) {
    // The scale at which the content spans the full width; sy does the same for the height, and
    // the smaller one fits both. A 1600×1000 rect with 16 × 9 content and c = d = 1 gives 100 and
    // 111.1, so the box is 1600×900 and, centred, sits 50 down.
    const float sx = rect.w * c / std::max(a, 0.001f);
    const float sy = rect.h * d / std::max(b, 0.001f);
    // std::min hands back its first argument when that is NaN, so a NaN sx has to be sorted out
    // beforehand.
    const float s = std::isnan(sx) ? sy : std::min(sx, sy);
    const float w = s * a / c;
    const float h = s * b / d;
    float x = rect.x + (rect.w - w) / 2;
    float y = rect.y + (rect.h - h) / 2;
    if (anchor_aware) {
        if (anchor.left) x = rect.x;
        else if (anchor.right) x = rect.x + rect.w - w;
        if (anchor.top) y = rect.y;
        else if (anchor.bottom) y = rect.y + rect.h - h;
    }
    return {x, y, w, h};
}

float rotation_from_drag(bool flag, float dx, float dy) {
    // Under one unit from the centre the direction means nothing. Written as a negation so that
    // NaN also ends here.
    if (!(dx * dx + dy * dy >= 1.0f)) return 0.0f;
    // The extra 180 is taken off again after the wrap, which leaves the angle in [-180, 180). With
    // `flag` set, (0, -10) gives -90 + 90 + 180 = 180, then 0; (10, 0) gives 270, then 90.
    float a = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float> + (flag ? 90.0f : -90.0f) + 180.0f;
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign of its input, so a negative angle still needs a full turn added.
    if (a < 0) a += 360.0f;
    a -= 180.0f;
    const float snapped = 45.0f * std::round(a / 45.0f);
    float result = std::abs(a - snapped) > 3.0f ? std::round(a) : snapped;
    // Rounding or snapping can land on -180, as -178 does; the same turn is reported as 180.
    if (result <= -180.0f) result = 180.0f;
    return result;
}

TileCell tile_grid_cell(const TileSlot& slot) {
    constexpr float header_line = 0.4964062f;
    if (std::holds_alternative<TileSlot::Wide>(slot.value)) return {0, 0.18f, 1, header_line, true, false};
    if (std::holds_alternative<TileSlot::Boxed>(slot.value)) return {0.08f, 0.2f, 0.86f, 0.46f, true, false};
    if (std::holds_alternative<TileSlot::TopBand>(slot.value)) return {0.06f, 0.05f, 0.86f, 0.17f, true, false};
    if (std::holds_alternative<TileSlot::LowerBand>(slot.value)) return {0.04f, 0.62f, 0.86f, 0.78f, true, true};
    const auto* grid = std::get_if<TileSlot::Grid>(&slot.value);
    // Only Whole is left here, and a default cell covers the full tile.
    if (!grid) return {};
    std::uint32_t columns = 2;
    // Rounded up, so an odd count leaves the last cell empty: 5 pictures take 3 rows of 2.
    std::uint32_t rows = (grid->count + 1) / 2;
    if (grid->header) {
        if (grid->count <= 1) columns = 1, rows = 1;
    } else if (grid->count <= 3) {
        columns = 1;
        rows = grid->count == 0 ? 1 : grid->count;
    }
    const float top = grid->header ? header_line : 0.0f;
    // An index past the count falls back to the first cell. For count 5 and index 3 without a
    // header, k % 2 = 1 and k / 2 = 1 give the right cell of the middle row.
    const std::uint32_t k = grid->index < std::max<std::uint32_t>(grid->count, 1) ? grid->index : 0;
    const float cell_w = 1.0f / static_cast<float>(columns);
    const float cell_h = (1.0f - top) / static_cast<float>(rows);
    const float x = static_cast<float>(k % columns) * cell_w;
    const float y = top + static_cast<float>(k / columns) * cell_h;
    return {x, y, x + cell_w, y + cell_h, false, false};
}

ScreenRect fit_texture_size(const OwnSizePicture& item, const ScreenRect& box, float canvas_w, float picture_w) {
    if (!item.own_size) return box;
    float nw = 0, nh = 0;
    if (item.texture_w != 0 && item.texture_h != 0) {
        // A recorded scale holds only for the texture size it was taken with; after a reload at
        // another size the factor is 1.
        const bool scale_fits = item.scale && item.scale_for_w == item.texture_w && item.scale_for_h == item.texture_h;
        const float factor = scale_fits ? *item.scale : 1.0f;
        nw = static_cast<float>(saturating::round<std::uint32_t>(static_cast<float>(item.texture_w) * factor));
        nh = static_cast<float>(saturating::round<std::uint32_t>(static_cast<float>(item.texture_h) * factor));
    } else if (item.source_size) {
        nw = static_cast<float>(item.source_size->first);
        nh = static_cast<float>(item.source_size->second);
    } else {
        return box;
    }
    // Shrinks for a box narrower than the picture, never enlarges. With canvas 1280, picture 640
    // and box 320, k is 0.5 and f is 0.25, so a texture 400 wide is drawn 100 wide.
    const float k = (picture_w > 0 && box.w > 0) ? std::min(box.w / picture_w, 1.0f) : 1.0f;
    const float f = picture_w / std::max(canvas_w, 1.0f) * k;
    const float w = nw * f;
    const float h = nh * f;
    return {box.x + box.w / 2 - w / 2, box.y + box.h / 2 - h / 2, w, h};
}

}  // namespace app
