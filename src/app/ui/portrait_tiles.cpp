// The tall picture's tiles: one box's tile (slot, placement rule, crop window, cover or fit, pan
// and backing) and the stack of a picture mode (layout-group boxes, name bands, plain rows).
#include "app/ui/portrait_tiles.h"

#include "app/show/box_order.h"
#include "app/show/group_building.h"
#include "show_records/live/shot_names.h"
#include "app/show/show_model.h"
#include "app/show/group_staging.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using TileRect = std::array<float, 4>;
using show::SourceType;

// Cover scales until the box is filled and lets the rest stick out, Fit shows the whole picture
// and does not enlarge it, and FitEnlarge shows it whole and may enlarge it.
enum class PlaceRule : std::uint8_t { Cover, Fit, FitEnlarge };

// A masked shot does not count as a picture whatever its source, so it gets neither the unlimited
// cover nor a fill state of 0 or 1 in `shot_tile`.
bool kind_is_picture(const Shot& shot) {
    if (shot.mask != show::MaskShape::None) return false;
    switch (shot.source_type) {
    case SourceType::Video:
    case SourceType::Image:
    case SourceType::Camera:
    case SourceType::ScreenCapture:
    case SourceType::NdiSource:
    case SourceType::SlideShow:
    case SourceType::BrowserSource:
        return true;
    default:
        return false;
    }
}

// These kinds keep the plain Fit rule, so words are not blown up beyond their canvas size unless
// they are a name band.
bool kind_is_words(SourceType kind) {
    return kind == SourceType::Audio || kind == SourceType::Title || kind == SourceType::ScrollText ||
           kind == SourceType::LowerThird;
}

// For such a shot the fill mode rules the picture's shape, so `crop_for_box` adds nothing to the
// stored crop and `shot_tile` centres it whatever its anchor.
bool fills_itself(const Shot& shot) {
    return (shot.source_type == SourceType::Image || shot.source_type == SourceType::SlideShow) &&
           !std::holds_alternative<show::FillMode::None>(shot.fill_mode.value);
}

// Strips plain spaces, not tabs. A name of spaces alone becomes empty, which makes the tile fall
// back to the box's label.
std::string name_trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The slot a shot takes by its kind; none for a sound.
std::optional<TileSlot> slot_of_shot(const Shot* shot) {
    // A box without a shot still needs a place for its placeholder.
    if (!shot) return TileSlot{TileSlot::Boxed{}};
    switch (shot->source_type) {
    case SourceType::Audio:
        return std::nullopt;
    case SourceType::ScreenCapture:
    case SourceType::ScrollText:
        return TileSlot{TileSlot::Wide{}};
    case SourceType::Title:
        return TileSlot{TileSlot::TopBand{}};
    case SourceType::LowerThird:
        return TileSlot{TileSlot::LowerBand{}};
    default:
        if (std::holds_alternative<show::Placement::Fullscreen>(shot->placement.value)) return TileSlot{TileSlot::Whole{}};
        return TileSlot{TileSlot::Boxed{}};
    }
}

// The slot's box moved by its stacking step, then pushed back inside the frame.
TileRect stacked_box(const TileSlot& slot, std::uint32_t stacking) {
    // Boxed steps down by a fixed 0.07, so stacking 2 moves the box 0.14 and neighbours overlap.
    // Bands step by their height plus a gap of 0.01, the lower band upwards. Other slots ignore
    // the stacking.
    const auto cell = tile_grid_cell(slot);
    TileRect box{cell.min_x, cell.min_y, cell.max_x, cell.max_y};
    const float height = box[3] - box[1];
    float step = 0;
    if (std::holds_alternative<TileSlot::Boxed>(slot.value)) step = 0.07f;
    else if (std::holds_alternative<TileSlot::TopBand>(slot.value)) step = height + 0.01f;
    else if (std::holds_alternative<TileSlot::LowerBand>(slot.value)) step = -(height + 0.01f);
    const float dy = static_cast<float>(stacking) * step;
    box[1] += dy;
    box[3] += dy;
    // The far edge is moved first, while the overshoot can still be read from the near one. A box
    // from -0.05 to 0.15 becomes 0 to 0.20 and so keeps its height.
    if (box[1] < 0) box[3] -= box[1], box[1] = 0;
    if (box[3] > 1) box[1] -= box[3] - 1, box[3] = 1;
    return box;
}

// Gives edges from a stored corner and size. A placement that is not Custom counts as none stored,
// and the caller then uses the slot's box.
std::optional<TileRect> stored_portrait_box(const std::optional<show::Placement>& placement) {
    if (!placement) return std::nullopt;
    const auto* custom = std::get_if<show::Placement::Custom>(&placement->value);
    if (!custom) return std::nullopt;
    return TileRect{custom->x_pct, custom->y_pct, custom->x_pct + custom->w_pct, custom->y_pct + custom->h_pct};
}

// The stored crop, widened on the too-long axis so the kept part has the placed box's shape.
std::array<float, 4> crop_for_box(const Shot& shot, const show::PlacedBox& placed, float sw, float sh) {
    float l = static_cast<float>(shot.crop.left), r = static_cast<float>(shot.crop.right);
    float t = static_cast<float>(shot.crop.top), b = static_cast<float>(shot.crop.bottom);
    // A screen capture keeps its stored crop too, so no part of the screen is cut away to match
    // the landscape box.
    const bool stored_only = fills_itself(shot) || shot.source_type == SourceType::ScreenCapture;
    if (!stored_only && placed.crop_to_fill && placed.w > 0 && placed.h > 0) {
        // A 1920 × 1080 source without a stored crop, placed in a square box, is too wide: (1920 -
        // 1080) / 2 = 420 pixels go from the left and from the right, leaving a window from
        // 0.21875 to 0.78125.
        const float kw = sw - l - r, kh = sh - t - b;
        const float aspect = placed.w / placed.h;
        if (kw > 0 && kh > 0 && kw / kh > aspect) {
            const float half = std::round((kw - kh * aspect) / 2);
            l = std::max(0.0f, l + half), r = std::max(0.0f, r + half);
        } else if (kw > 0 && kh > 0 && kw / kh < aspect) {
            const float half = std::round((kh - kw / aspect) / 2);
            t = std::max(0.0f, t + half), b = std::max(0.0f, b + half);
        }
    }
    // The crop counts pixels inwards from each edge, while the window holds positions, so right
    // and bottom are taken from 1.
    return {l / sw, t / sh, 1 - r / sw, 1 - b / sh};
}

// Where along a span a piece of `size` lies: at its start, its end or its middle.
float aligned(float from, float span, float size, bool at_start, bool at_end) {
    // If both flags are set, the start wins.
    if (at_start) return from;
    if (at_end) return from + span - size;
    return from + (span - size) / 2;
}

}  // namespace

// A 1920 × 1080 canvas gives 1080 × 1920, and so does a canvas already turned upright. The floor
// of 1 keeps later divisions by the frame's size away from zero.
std::pair<float, float> portrait_frame(float canvas_w, float canvas_h) {
    const float w = std::max(std::min(canvas_w, canvas_h), 1.0f);
    return {w, w * 16.0f / 9.0f};
}

// Picks a placement rule, then the box, then the pictures' union on the landscape canvas, and
// finally maps that union into the box in frame pixels. Answers nothing when there is no tile to
// show: no pictures in a live mode or a Whole slot, or a union without area.
std::optional<PortraitTile> shot_tile(const TileSources& sources, const TileRequest& rq) {
    const auto [W, H] = portrait_frame(sources.canvas_w, sources.canvas_h);
    const float cw = sources.canvas_w, ch = sources.canvas_h;
    const Shot* shot = rq.shot;
    const auto cell = tile_grid_cell(rq.slot);
    const bool cover_slot =
        std::holds_alternative<TileSlot::Whole>(rq.slot.value) || std::holds_alternative<TileSlot::Grid>(rq.slot.value);

    // The rule is settled in steps, and later ones override earlier ones. A badge replaces the
    // result with FitEnlarge further down, once its box is known.
    PlaceRule rule = cover_slot ? PlaceRule::Cover : PlaceRule::Fit;
    const bool picture = shot && kind_is_picture(*shot);
    // A picture set to fill its gap covers its box in whatever slot it lies, and is freed from the
    // 1.25 enlargement limit below.
    const bool unlimited = picture && !rq.badge && rq.gap == show::GapFill::Fill;
    if (shot) {
        // Covering would cut into the mask's outline, so a masked shot is shown whole. It is not a
        // picture by `kind_is_picture`, so the next line can't turn this back into Cover.
        if (shot->mask != show::MaskShape::None && rule == PlaceRule::Cover) rule = PlaceRule::FitEnlarge;
        if (unlimited) rule = PlaceRule::Cover;
        if (!rq.badge && rule == PlaceRule::Fit && (!kind_is_words(shot->source_type) || shot->band_of))
            rule = PlaceRule::FitEnlarge;
    }

    PortraitTile tile;
    // An explicit box wins over both the slot's box and its stacking step.
    tile.box = rq.explicit_box ? *rq.explicit_box : stacked_box(rq.slot, rq.stacking);
    tile.explicit_box = rq.explicit_box.has_value();
    tile.row = rq.row;
    tile.target = rq.target;
    tile.label = shot && !name_trimmed(shot->name).empty() ? name_trimmed(shot->name) : rq.box_label;
    // 1 is a picture that fills its box, 0 one that does not, and 2 a tile for which the choice
    // does not apply.
    tile.fill_state = picture ? (rq.gap == show::GapFill::Fill ? 1 : 0) : 2;
    tile.gap = rq.gap;

    // A scrolling text with its 9:16 copy shows the copy across its box, whatever the slot.
    if (shot && shot->source_type == SourceType::ScrollText && shot->tall_words) {
        if (!rq.explicit_box) tile.box = {0, 0, 1, 1};
        // Equal fractions of width and height keep the frame's 9:16 shape. In a box 0.5 wide and
        // 0.3 high, s is 0.3, so a 1080 × 1920 frame shows the copy at 324 × 576, centred.
        const float s = std::min(tile.box[2] - tile.box[0], tile.box[3] - tile.box[1]);
        const float cx = (tile.box[0] + tile.box[2]) / 2, cy = (tile.box[1] + tile.box[3]) / 2;
        tile.layers.push_back({shot::portrait_input_name(shot->id), {cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2}, {0, 0, 1, 1}});
        if (sources.scroll_page) tile.scroll_page = sources.scroll_page(*shot);
        tile.fill_state = 2;
        return tile;
    }

    std::vector<ShotPicture> pictures;
    if (shot && sources.stills) pictures = shot_generated_images(*sources.stills, *shot, cw, ch);
    if (pictures.empty()) {
        // A live picture leaves the place empty, while Build goes on to return a labelled
        // placeholder. A Whole slot gets no placeholder, as it would lie over the entire frame.
        if (rq.live || std::holds_alternative<TileSlot::Whole>(rq.slot.value)) return std::nullopt;
        tile.label = rq.box_label;
        tile.placeholder = rq.box_label;
        // A placeholder drops the requested target and the shot's name, and carries the box's
        // label instead.
        tile.target = {};
        tile.fill_state = 2;
        return tile;
    }

    // The pictures' union in canvas pixels.
    TileRect u{pictures[0].left * cw, pictures[0].top * ch, pictures[0].right * cw, pictures[0].bottom * ch};
    // A shot made of several pictures is scaled and placed as one block, so their joint extent is
    // needed first.
    for (const auto& p : pictures) {
        u[0] = std::min(u[0], p.left * cw), u[1] = std::min(u[1], p.top * ch);
        u[2] = std::max(u[2], p.right * cw), u[3] = std::max(u[3], p.bottom * ch);
    }

    std::optional<TileRect> window;
    std::optional<std::pair<float, float>> known_size;
    // The window is worked out for a single picture with a source of its own. Sounds, titles,
    // lower thirds and shots of several pictures keep the full window and are placed by their
    // extents.
    if (pictures.size() == 1 && shot->source_type != SourceType::Audio && shot->source_type != SourceType::Title &&
        shot->source_type != SourceType::LowerThird) {
        float sw = 0, sh = 0;
        if (sources.source_sizes)
            if (auto it = sources.source_sizes->find(shot->id); it != sources.source_sizes->end()) {
                sw = static_cast<float>(it->second.first), sh = static_cast<float>(it->second.second);
                // Recorded for a size found in `source_sizes`, not for the texture size used as a
                // stand-by below: a texture may help with the crop but does not set the scale of a
                // Cover.
                if (sw > 0 && sh > 0) known_size = std::pair{sw, sh};
            }
        if (!(sw > 0 && sh > 0) && pictures[0].texture)
            sw = static_cast<float>(pictures[0].texture->width), sh = static_cast<float>(pictures[0].texture->height);
        if (sw > 0 && sh > 0) {
            const auto placed = show::anchored_box(shot->placement, cw, ch);
            const auto win = crop_for_box(*shot, placed, sw, sh);
            // A crop that leaves no width or height is ignored, and the union stays as it was.
            if (win[2] > win[0] && win[3] > win[1]) {
                window = win;
                const float kw = (win[2] - win[0]) * sw, kh = (win[3] - win[1]) * sh;
                const float uw = u[2] - u[0], uh = u[3] - u[1];
                // The union shrinks to the part the cropped picture really covers. A kept part of
                // 1440 × 1080 in a union of 1920 × 1080 gives k = 1 and a width of 1440, starting
                // at 0 when anchored left, 480 when anchored right and 240 otherwise.
                const float k = std::min(uw / kw, uh / kh);
                const float nw = kw * k, nh = kh * k;
                const bool centred = fills_itself(*shot);
                const float x = aligned(u[0], uw, nw, !centred && placed.anchor.left, !centred && placed.anchor.right);
                const float y = aligned(u[1], uh, nh, !centred && placed.anchor.top, !centred && placed.anchor.bottom);
                u = {x, y, x + nw, y + nh};
            }
        }
    }

    float sw = u[2] - u[0], sh = u[3] - u[1];
    // Cover measures the source's own pixels, cropped, rather than its size on the canvas. A 1920
    // × 1080 source shown small on the canvas still counts as 1920 × 1080, so the enlargement
    // limit goes by its real detail.
    if (rule == PlaceRule::Cover && known_size) {
        const auto extent = window ? std::pair{(*window)[2] - (*window)[0], (*window)[3] - (*window)[1]} : std::pair{1.0f, 1.0f};
        sw = known_size->first * extent.first, sh = known_size->second * extent.second;
    }
    // Written as a negated comparison so that a NaN is turned away along with zero; both sizes are
    // divisors below.
    if (!(sw > 0) || !(sh > 0)) return std::nullopt;

    // Box and placed picture in frame pixels.
    float bx = tile.box[0] * W, by = tile.box[1] * H;
    float bw = (tile.box[2] - tile.box[0]) * W, bh = (tile.box[3] - tile.box[1]) * H;
    if (rq.badge) {
        if (!rq.explicit_box) {
            // A badge keeps its canvas size in pixels, shrunk where needed to nine tenths of the
            // frame's width and height, and is not enlarged.
            const float k = std::min({0.9f * W / sw, 0.9f * H / sh, 1.0f});
            const float w = sw * k, h = sh * k;
            // The half of the canvas that holds the badge's centre decides which edges its
            // distance is kept from. On a 1920-wide canvas a badge from 1700 to 1880 lies 40 from
            // the right, so in a 1080-wide frame it starts at 1080 - 40 - 180 = 860.
            const bool left = (u[0] + u[2]) / 2 < cw / 2, top = (u[1] + u[3]) / 2 < ch / 2;
            float x = left ? u[0] : W - (cw - u[2]) - w;
            float y = top ? u[1] : H - (ch - u[3]) - h;
            // The inner maximum keeps the upper bound from dropping below the lower one, which
            // `std::clamp` requires.
            x = std::clamp(x, 0.0f, std::max(W - w, 0.0f));
            y = std::clamp(y, 0.0f, std::max(H - h, 0.0f));
            bx = x, by = y, bw = w, bh = h;
            // The box becomes the badge's own rectangle, so the fit below leaves its size
            // unchanged.
            tile.box = {x / W, y / H, (x + w) / W, (y + h) / H};
        }
        rule = PlaceRule::FitEnlarge;
    }
    float px = 0, py = 0, pw = 0, ph = 0;
    if (rule == PlaceRule::Cover) {
        // A 1920 × 1080 source in a 1080 × 1920 box needs 1920 / 1080 = 1.78 to cover it and
        // becomes about 3413 × 1920. With the limit of 1.25 it is 2400 × 1350, which leaves 285
        // pixels free above and below.
        float scale = std::max(bw / sw, bh / sh);
        if (!unlimited) scale = std::min(scale, 1.25f);
        pw = sw * scale, ph = sh * scale;
        const float pan_x = std::clamp(rq.pan[0], -1.0f, 1.0f), pan_y = std::clamp(rq.pan[1], -1.0f, 1.0f);
        // A pan of 1 or -1 moves the picture until its edge meets the box's edge. The absolute
        // value makes a positive pan go right or down both for a picture larger than the box and
        // for a smaller one.
        px = bx + (bw - pw) / 2 + pan_x * std::abs(pw - bw) / 2;
        py = by + (bh - ph) / 2 + pan_y * std::abs(ph - bh) / 2;
        tile.pannable = true;
        tile.pan = {pan_x, pan_y};
        // How far a pan of 1 moves the picture, as a fraction of the frame, which links a distance
        // on the frame to a change of pan. It is 0 on an axis where picture and box are equally
        // long.
        tile.pan_range = {std::abs(pw - bw) / 2 / W, std::abs(ph - bh) / 2 / H};
        // The half pixel of tolerance keeps rounding from making an exact cover look like a gap.
        const bool covers = px - 0.5f <= bx && py - 0.5f <= by && px + pw + 0.5f >= bx + bw && py + ph + 0.5f >= by + bh;
        if (!covers) {
            const float fw = (pictures[0].right - pictures[0].left) * cw, fh = (pictures[0].bottom - pictures[0].top) * ch;
            if (fw > 0 && fh > 0) {
                // The backing has the shape of the picture's rectangle on the canvas and is scaled
                // without a limit until it covers the box. It stays centred and does not follow
                // the pan.
                const float k = std::max(bw / fw, bh / fh);
                const float x = bx + (bw - fw * k) / 2, y = by + (bh - fh * k) / 2;
                tile.backing = TileRect{x / W, y / H, (x + fw * k) / W, (y + fh * k) / H};
            }
        }
    } else {
        float scale = std::min(bw / sw, bh / sh);
        // This limit is what sets Fit apart from FitEnlarge: a small text stays at its canvas size
        // in a larger box.
        if (rule == PlaceRule::Fit) scale = std::min(scale, 1.0f);
        pw = sw * scale, ph = sh * scale;
        px = bx + (bw - pw) / 2;
        // The alignment comes from the slot, so a tile with an explicit box still keeps its slot's
        // bottom alignment.
        py = cell.bottom_aligned ? by + bh - ph : by + (bh - ph) / 2;
    }

    const float uw = u[2] - u[0], uh = u[3] - u[1];
    for (const auto& p : pictures) {
        TileRect rect{px, py, px + pw, py + ph};
        // Without a window, the pictures keep their places within the union. With a union from 100
        // to 500 drawn 800 wide, a picture from 200 to 300 lands 200 to 400 after `px`. With a
        // window there is a single picture, which takes the whole rectangle.
        if (!window && uw > 0 && uh > 0) {
            rect = {px + (p.left * cw - u[0]) / uw * pw, py + (p.top * ch - u[1]) / uh * ph,
                    px + (p.right * cw - u[0]) / uw * pw, py + (p.bottom * ch - u[1]) / uh * ph};
        }
        tile.layers.push_back({p.input_name, {rect[0] / W, rect[1] / H, rect[2] / W, rect[3] / H},
                               window ? *window : TileRect{0, 0, 1, 1}});
    }
    return tile;
}

namespace {

// The group is null when Build shows boxes without a group; the boxes are tiled all the same,
// without stored places. The pointer is borrowed from the model.
struct GroupBoxes {
    const LayoutGroup* group = nullptr;
    std::vector<BoxLabel> boxes;
};

// Orders the custom parts by number, Custom itself being 1. Parts of another kind get 0, so they
// sort ahead of the custom ones.
std::uint32_t custom_rank(const show::LayoutPart& part) {
    if (std::holds_alternative<show::LayoutPart::Custom>(part.value)) return 1;
    if (const auto* n = std::get_if<show::LayoutPart::CustomN>(&part.value)) return n->number;
    return 0;
}

bool is_custom(const show::LayoutPart& part) { return custom_rank(part) != 0; }

// Null stands for an empty row, a row the model does not have, and an id that is not in that row.
const Shot* shot_in_row(const ShowModel& model, std::size_t row, const std::optional<ShotId>& id) {
    if (!id || row >= model.layers.size()) return nullptr;
    for (const auto& shot : model.layers[row].shots)
        if (shot.id == *id) return &shot;
    return nullptr;
}

std::int64_t row_priority(const ShowModel& model, std::size_t row) {
    return row < model.layers.size() ? model.layers[row].priority.value_or(0) : 0;
}

// Builds the stack for one mode, bottom tile first. The custom slots are worked out before the
// boxes that read them, and the pointers kept in between require the model to stay unchanged.
// `build` moves the stack out, so an object serves one build.
class TileStack {
public:
    TileStack(const ShowModel& model, const GroupStagingState& groups, const TileSources& sources, PictureMode mode)
        : model_(model), groups_(groups), sources_(sources), mode_(mode) {}

    std::vector<PortraitTile> build() {
        const auto list = group_list();
        slot_custom_parts(list);
        // Boxes are sorted out before any is tiled, because a grid cell depends on the final
        // number of persons and on whether a screen is shared. Both lists point into `list`, which
        // must not change until they are used up.
        std::vector<std::pair<const GroupBoxes*, const BoxLabel*>> people, bands;
        std::uint32_t persons = 0;
        bool screen = false;
        for (const auto& entry : list)
            for (const auto& box : entry.boxes) {
                if (box.row >= model_.layers.size()) continue;
                const Shot* shot = current_shot(box.row);
                // In Build a box without a shot goes on and can become a placeholder.
                if (live() && !shot) continue;
                const auto* part = group_part(entry.group, box.row);
                // A part left out of the tall picture is skipped before the count, so the others
                // share the grid as if it were not there.
                if (part && !part->in_portrait) continue;
                if (shot && shot->band_of) {
                    bands.emplace_back(&entry, &box);
                    continue;
                }
                people.emplace_back(&entry, &box);
                if (const auto& role = model_.layers[box.row].role) {
                    if (std::holds_alternative<show::LayerRole::ScreenShare>(role->value)) screen = true;
                    else ++persons;
                }
            }
        std::uint32_t grid_index = 0;
        for (const auto& [entry, box] : people) tile_box(*entry, *box, persons, screen, grid_index);
        // Bands follow the boxes because `tile_band` looks for the person's finished tile in the
        // stack.
        for (const auto& [entry, box] : bands) tile_band(*entry, *box);
        tile_plain_rows();
        return std::move(stack_);
    }

private:
    bool live() const { return mode_ != PictureMode::Build; }

    const LayoutGroup* existing(const std::optional<ShotId>& id) const { return id ? model_.group_by_id(*id) : nullptr; }

    // The shot a row shows in this mode.
    const Shot* current_shot(std::size_t row) const {
        if (row >= model_.layers.size()) return nullptr;
        // Preview and Program show what is staged in the row. Build follows the operator's
        // selection instead: a selected plain shot appears alone in its row, otherwise the row
        // shows its shot of the pinned group, if one is pinned.
        if (live()) {
            const auto& staging = mode_ == PictureMode::Program ? model_.program() : model_.preview();
            if (row >= staging.rows.size()) return nullptr;
            return shot_in_row(model_, row, staging.rows[row]);
        }
        if (!model_.pinned_group() && plain_shot_selected(model_)) {
            if (row != model_.selection().row) return nullptr;
            return &model_.layers[row].shots[model_.selection().shot];
        }
        const auto index = model_.group_part_shot_index(model_.pinned_group(), row);
        if (!index) return nullptr;
        return &model_.layers[row].shots[*index];
    }

    std::vector<GroupBoxes> group_list() const {
        std::vector<GroupBoxes> list;
        // Build has exactly one entry, even when neither a pinned nor a focused group exists.
        if (!live()) {
            std::optional<ShotId> focused;
            if (!model_.pinned_group() && !plain_shot_selected(model_)) focused = focused_layout_group(model_, groups_);
            const auto* group = existing(model_.pinned_group() ? model_.pinned_group() : focused);
            list.push_back({group, selection_box_labels(model_, focused)});
            return list;
        }
        const bool program = mode_ == PictureMode::Program;
        // Preview starts from Program's group and replaces it with the group expected there, if
        // that one still exists.
        const LayoutGroup* current = existing(groups_.program_layout_group);
        if (!program)
            if (const auto* expected = existing(preview_expected_whole_group(model_, groups_))) current = expected;
        // The whole group goes first, so the row groups added after it lie above it.
        if (current) list.push_back({current, box_labels(model_, current->id, current->id)});
        std::vector<const LayoutGroup*> row_groups;
        for (const auto& [number, id] : program ? groups_.program_row_groups : groups_.preview_row_groups)
            if (const auto* group = existing(id)) row_groups.push_back(group);
        // Higher priorities end up later and so on top; equal ones keep the order they were
        // collected in.
        std::stable_sort(row_groups.begin(), row_groups.end(), [&](const LayoutGroup* a, const LayoutGroup* b) {
            return row_priority(model_, a->layer) < row_priority(model_, b->layer);
        });
        for (const auto* group : row_groups) list.push_back({group, box_labels(model_, group->id, group->id)});
        return list;
    }

    // A name-band row gets no part here, so it does not take over its person's stored box or
    // target; `band_part` is the lookup for those rows.
    const GroupPart* group_part(const LayoutGroup* group, std::size_t row) const {
        if (!group) return nullptr;
        const auto played = model_.layer_layout_part(row);
        if (!played || played->name_band) return nullptr;
        for (const auto& part : group->parts)
            if (part.part == played->part) return &part;
        return nullptr;
    }

    // The part a name-band row plays along with its person: its gap fill is the band's too.
    const GroupPart* band_part(const LayoutGroup* group, std::size_t row) const {
        if (!group) return nullptr;
        const auto played = model_.layer_layout_part(row);
        if (!played) return nullptr;
        for (const auto& part : group->parts)
            if (part.part == played->part) return &part;
        return nullptr;
    }

    // Custom parts stack by their number: each part without a stored portrait box moves the
    // next part of the same slot down (or up, for lower thirds) one step.
    void slot_custom_parts(const std::vector<GroupBoxes>& list) {
        for (const auto& entry : list) {
            if (!entry.group) continue;
            std::vector<const GroupPart*> parts;
            // Sorts pointers, so the group's own order stays untouched. The same addresses serve
            // as keys in `custom_slots_`.
            for (const auto& part : entry.group->parts) parts.push_back(&part);
            std::stable_sort(parts.begin(), parts.end(), [](const GroupPart* a, const GroupPart* b) {
                return custom_rank(a->part) < custom_rank(b->part);
            });
            // Counting starts anew for each group, so the parts of one group do not push those of
            // another.
            std::map<std::size_t, std::uint32_t> counts;  // by slot kind
            for (const auto* part : parts) {
                std::optional<TileSlot> slot;
                // Title and lower third are counted although their slots are not remembered. A
                // title without a stored box raises the top band's count to 1, so a custom part
                // holding a title shot stands one step below it.
                if (std::holds_alternative<show::LayoutPart::Title>(part->part.value)) slot = TileSlot{TileSlot::TopBand{}};
                else if (std::holds_alternative<show::LayoutPart::LowerThird>(part->part.value))
                    slot = TileSlot{TileSlot::LowerBand{}};
                else if (is_custom(part->part)) {
                    for (std::size_t row = 0; row < model_.layers.size(); ++row) {
                        if (!row_plays_part(model_, row, part->part)) continue;
                        if (const Shot* shot = shot_in_row(model_, row, part->shot)) slot = slot_of_shot(shot);
                        // The first row that plays the part decides, even if the part's shot is
                        // not in it; the part then has no slot and is left out of the count.
                        break;
                    }
                }
                if (!slot) continue;
                auto& count = counts[slot->value.index()];
                const auto stacking = count;
                // A part with its own tall place leaves its step free for the next part of that
                // slot.
                if (!part->portrait) ++count;
                if (is_custom(part->part)) custom_slots_[{entry.group, part}] = {*slot, stacking};
            }
        }
    }

    std::optional<TileSlot> row_slot(std::size_t row, const Shot* shot, std::uint32_t persons, bool screen,
                                     std::uint32_t& grid_index) const {
        const auto& layer = model_.layers[row];
        if (layer.role) {
            // A shared screen takes the wide slot and uses up no grid index, which matches the
            // count in `build`, where it is not a person.
            if (std::holds_alternative<show::LayerRole::ScreenShare>(layer.role->value)) return TileSlot{TileSlot::Wide{}};
            return TileSlot{TileSlot::Grid{screen, grid_index++, persons}};
        }
        if (layer.group) {
            // These group names are compared letter by letter; a row of another group goes by the
            // kind of its shot.
            if (*layer.group == "Show Title") return TileSlot{TileSlot::TopBand{}};
            if (*layer.group == "Show Lower Third") return TileSlot{TileSlot::LowerBand{}};
            if (*layer.group == "Show Background") return TileSlot{TileSlot::Whole{}};
        }
        return slot_of_shot(shot);
    }

    void tile_box(const GroupBoxes& entry, const BoxLabel& box, std::uint32_t persons, bool screen,
                  std::uint32_t& grid_index) {
        const Shot* shot = current_shot(box.row);
        auto slot = row_slot(box.row, shot, persons, screen, grid_index);
        // A sound has no slot and so leaves no tile.
        if (!slot) return;
        TileRequest rq;
        rq.shot = shot;
        rq.row = box.row;
        rq.box_label = box.label;
        rq.slot = *slot;
        rq.live = live();
        rq.badge = model_.layers[box.row].badge;
        if (const auto* part = group_part(entry.group, box.row)) {
            // The slot found for a custom part replaces the one from the row, and its stacking
            // step comes with it.
            if (auto found = custom_slots_.find({entry.group, part}); found != custom_slots_.end())
                rq.slot = found->second.first, rq.stacking = found->second.second;
            // Any part's own tall place, once the portrait editor gave it one.
            rq.explicit_box = stored_portrait_box(part->portrait);
            rq.pan = part->portrait_pan;
            rq.gap = part->portrait_gap;
            // A target is what makes the tile editable, so it is set in Build alone, for a part
            // that holds a shot, and not when the shown shot has `stage_of` set.
            if (!live() && part->shot && shot && !shot->stage_of)
                rq.target = PortraitTarget{PortraitTarget::Tag::Part, part->part, {}};
        }
        if (auto tile = shot_tile(sources_, rq)) stack_.push_back(std::move(*tile));
    }

    // A name band sits on its person's tile; with a backing card it lies under the person.
    void tile_band(const GroupBoxes& entry, const BoxLabel& box) {
        const Shot* band = current_shot(box.row);
        if (!band || !band->band_of) return;
        const auto person_at = model_.find_shot(*band->band_of);
        if (!person_at) return;
        const auto person = std::find_if(stack_.begin(), stack_.end(), [&](const PortraitTile& tile) {
            // A person shown as a placeholder has no picture to carry a band, so the band is
            // dropped along with one whose person has no tile.
            return tile.row == person_at->first && !tile.placeholder;
        });
        if (person == stack_.end()) return;
        TileRect rect = person->box;
        if (!person->layers.empty()) {
            const auto& first = person->layers.front().rect;
            // The band is measured against the visible picture, the overlap of box and first
            // layer. A covering picture reaches beyond its box and a fitted one leaves gaps in it,
            // so neither rectangle would do alone.
            rect = {std::max(rect[0], first[0]), std::max(rect[1], first[1]), std::min(rect[2], first[2]),
                    std::min(rect[3], first[3])};
        }
        // Offset and size as fractions of the person's rectangle. Without a backing the band takes
        // the lowest 22 percent: on a person from 0.4 to 0.8 it runs from 0.712 to 0.8. With one
        // it reaches 6 percent beyond the sides and 22 percent beyond top and bottom.
        const std::array<float, 4> fallback = band->backing ? std::array<float, 4>{-0.06f, -0.22f, 1.12f, 1.44f}
                                                             : std::array<float, 4>{0.0f, 0.78f, 1.0f, 0.22f};
        const auto [ox, oy, sw, sh] = band->banner_band.value_or(fallback);
        const float pw = rect[2] - rect[0], ph = rect[3] - rect[1];
        const float left = rect[0] + ox * pw, top = rect[1] + oy * ph;
        TileRequest rq;
        rq.shot = band;
        rq.row = box.row;
        rq.box_label = box.label;
        rq.slot = TileSlot{TileSlot::LowerBand{}};
        rq.explicit_box = TileRect{left, top, left + sw * pw, top + sh * ph};
        rq.live = live();
        if (const auto* part = band_part(entry.group, box.row)) rq.gap = part->portrait_gap;
        auto tile = shot_tile(sources_, rq);
        if (!tile) return;
        // Inserting before the person puts the card beneath it. The insertion invalidates
        // `person`, so the iterator must not be used after this.
        if (band->backing) stack_.insert(person, std::move(*tile));
        else stack_.push_back(std::move(*tile));
    }

    // Plain rows lie above the groups' tiles, badge rows last, each by the row's priority.
    void tile_plain_rows() {
        // Build takes its plain rows from Preview, as there is no staging of its own.
        const auto& staging = mode_ == PictureMode::Program ? model_.program() : model_.preview();
        std::vector<std::size_t> rows;
        for (std::size_t row = 0; row < model_.layers.size() && row < staging.rows.size(); ++row)
            if (!model_.layers[row].role && !model_.layers[row].group && shot_in_row(model_, row, staging.rows[row]))
                rows.push_back(row);
        // A badge of priority 0 still lies above a plain row of priority 9; priority counts
        // between rows of the same sort.
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            const bool badge_a = model_.layers[a].badge, badge_b = model_.layers[b].badge;
            if (badge_a != badge_b) return !badge_a;
            return row_priority(model_, a) < row_priority(model_, b);
        });
        for (auto row : rows) {
            const Shot* shot = shot_in_row(model_, row, staging.rows[row]);
            auto slot = slot_of_shot(shot);
            if (!slot) continue;
            TileRequest rq;
            rq.shot = shot;
            rq.row = row;
            rq.box_label = shot->name;
            rq.slot = *slot;
            // Plain rows have no layout part, so their tall place, pan and gap fill are stored
            // with the shot itself.
            rq.explicit_box = stored_portrait_box(shot->portrait);
            rq.pan = shot->portrait_pan;
            rq.gap = shot->portrait_gap;
            rq.live = live();
            rq.badge = model_.layers[row].badge;
            // The target names the shot by its id, where a group's box names its part.
            if (!live()) rq.target = PortraitTarget{PortraitTarget::Tag::Shot, {}, shot->id};
            if (auto tile = shot_tile(sources_, rq)) stack_.push_back(std::move(*tile));
        }
    }

    // References, not copies: the model, groups and sources must outlive the object, which holds
    // as `picture_tiles` uses it within one expression.
    const ShowModel& model_;
    const GroupStagingState& groups_;
    const TileSources& sources_;
    PictureMode mode_;
    // Keyed by group and part address, with the slot and the stacking step as the value. Parts
    // that are not custom have no entry and keep the slot of their row.
    std::map<std::pair<const LayoutGroup*, const GroupPart*>, std::pair<TileSlot, std::uint32_t>> custom_slots_;
    std::vector<PortraitTile> stack_;
};

}  // namespace

// Starts from an empty stack on each call, so nothing carries over between modes or frames.
std::vector<PortraitTile> picture_tiles(const ShowModel& model, const GroupStagingState& groups,
                                        const TileSources& sources, PictureMode mode) {
    return TileStack(model, groups, sources, mode).build();
}

// Keeps the order, which is the stacking from bottom to top. Placeholders come along with an empty
// list of layers, and what serves the editor, such as label, target and pan, stays behind.
std::vector<PlanTile> plan_tiles(const std::vector<PortraitTile>& tiles) {
    std::vector<PlanTile> plan;
    plan.reserve(tiles.size());
    for (const auto& tile : tiles) plan.push_back({tile.box, tile.row, tile.layers, tile.scroll_page});
    return plan;
}

}  // namespace app
