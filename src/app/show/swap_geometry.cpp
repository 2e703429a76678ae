/*
 * Finds the two parts of a row group that can trade places and builds the edit that trades them.
 * swap_parts picks the pair through swappable_part, and swapped_group_edit takes that pair and
 * records the group before and after. Box positions come from part_rect: a part's own Custom box,
 * or else the default tile from tiled_parts, shifted by its stack index. The model is only read
 * here, so the caller has to apply the returned edit.
 */
#include "app/show/swap_geometry.h"

#include "app/ui/picture_geometry.h"
#include "app/show/group_building.h"
#include "app/show/row_queries.h"
#include "app/show/group_staging.h"
#include "app/show/stacking.h"
#include "base/saturating.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace app {

namespace {

bool is_custom_part(const show::LayoutPart& part) {
    return std::holds_alternative<show::LayoutPart::Custom>(part.value) ||
           std::holds_alternative<show::LayoutPart::CustomN>(part.value);
}

// The shot a Custom or CustomN part shows on the first row that plays it.
const Shot* custom_part_shot(const ShowModel& model, const GroupPart& part) {
    if (!part.shot) return nullptr;
    for (std::size_t row = 0; row < model.layers.size(); ++row) {
        if (!row_plays_part(model, row, part.part)) continue;
        for (const auto& shot : model.layers[row].shots)
            if (shot.id == *part.shot) return &shot;
        // Only the first row that plays the part counts: when the shot is not on it, later rows
        // are not tried.
        return nullptr;
    }
    return nullptr;
}

// Title and LowerThird parts get their band from the part kind alone, while a custom part goes by
// its shot. A part without a tile, such as one with sound, takes no place in any stack.
std::optional<PartTile> tile_of(const ShowModel& model, const GroupPart& part) {
    const auto& kind = part.part.value;
    if (std::holds_alternative<show::LayoutPart::Title>(kind)) return PartTile::TopBand;
    if (std::holds_alternative<show::LayoutPart::LowerThird>(kind)) return PartTile::LowerBand;
    if (!is_custom_part(part.part)) return std::nullopt;
    const Shot* shot = custom_part_shot(model, part);
    if (!shot) return std::nullopt;
    switch (shot->source_type) {
        case show::SourceType::Audio: return std::nullopt;
        case show::SourceType::ScreenCapture:
        case show::SourceType::ScrollText: return PartTile::Band;
        case show::SourceType::Title: return PartTile::TopBand;
        case show::SourceType::LowerThird: return PartTile::LowerBand;
        default: break;
    }
    return std::holds_alternative<show::Placement::Fullscreen>(shot->placement.value) ? PartTile::FullFrame
                                                                                      : PartTile::CentreBox;
}

PartRect tile_rect(PartTile tile) {
    TileSlot slot{TileSlot::Whole{}};
    switch (tile) {
        case PartTile::FullFrame: break;
        case PartTile::Band: slot.value = TileSlot::Wide{}; break;
        case PartTile::CentreBox: slot.value = TileSlot::Boxed{}; break;
        case PartTile::TopBand: slot.value = TileSlot::TopBand{}; break;
        case PartTile::LowerBand: slot.value = TileSlot::LowerBand{}; break;
    }
    const auto cell = tile_grid_cell(slot);
    return {cell.min_x, cell.min_y, cell.max_x, cell.max_y};
}

// How far a later part of the tile moves per earlier part: down, or up for the lower band.
float stacking_step(PartTile tile, const PartRect& rect) {
    // The top and lower bands move by their own height plus a gap of 0.01, so a band 0.2 high
    // steps by 0.21 and clears the one before. A step of 0 leaves full-frame and wide parts on top
    // of each other.
    switch (tile) {
        case PartTile::CentreBox: return 0.07f;
        case PartTile::TopBand: return rect.bottom - rect.top + 0.01f;
        case PartTile::LowerBand: return -(rect.bottom - rect.top + 0.01f);
        default: return 0.0f;
    }
}

std::optional<PartRect> own_custom_box(const std::optional<show::Placement>& box) {
    if (!box) return std::nullopt;
    const auto* custom = std::get_if<show::Placement::Custom>(&box->value);
    if (!custom) return std::nullopt;
    return PartRect{custom->x_pct, custom->y_pct, custom->x_pct + custom->w_pct, custom->y_pct + custom->h_pct};
}

const GroupPart* find_part(const std::vector<GroupPart>& parts, const show::LayoutPart& part) {
    auto it = std::find_if(parts.begin(), parts.end(), [&](const GroupPart& p) { return p.part == part; });
    return it == parts.end() ? nullptr : &*it;
}

bool plain_live_guests_row(const Layer& layer) {
    return layer.name_text() == "Live guests" && !layer.badge && !layer.audio;
}

show::Placement custom_placement(const PartRect& r) {
    return show::Placement::Custom{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

std::vector<TiledPart> tiled_parts(const ShowModel& model, const std::vector<GroupPart>& parts) {
    std::vector<const GroupPart*> ordered;
    for (const auto& part : parts) ordered.push_back(&part);
    // Parts that are not custom get number 0 and so come first: a Title part without a box takes
    // the first place in the top band, and a custom part showing a title then gets stack 1.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const GroupPart* a, const GroupPart* b) { return custom_part_less(a->part, b->part); });
    std::map<PartTile, std::size_t> counts;
    std::vector<TiledPart> tiled;
    for (const GroupPart* part : ordered) {
        const auto tile = tile_of(model, *part);
        if (!tile) continue;
        // Read before counting, so the first part on a tile gets 0. A part with a placement is
        // given an index but takes up no place for the parts after it.
        const std::size_t stack = counts[*tile];
        if (!part->placement) ++counts[*tile];
        if (is_custom_part(part->part)) tiled.push_back({part->part, *tile, stack});
    }
    return tiled;
}

std::optional<PartRect> part_rect(const ShowModel& model, const std::vector<GroupPart>& parts,
                                  const show::LayoutPart& part) {
    const GroupPart* found = find_part(parts, part);
    if (!found) return std::nullopt;
    if (auto box = own_custom_box(found->placement)) return box;
    const auto tiled = tiled_parts(model, parts);
    auto entry = std::find_if(tiled.begin(), tiled.end(), [&](const TiledPart& t) { return t.part == part; });
    // Title and LowerThird parts count in the stacks but are not listed by tiled_parts, so without
    // a Custom box they have no rectangle.
    if (entry == tiled.end()) return std::nullopt;
    PartRect rect = tile_rect(entry->tile);
    const float step = stacking_step(entry->tile, rect);
    if (entry->stack > 0 && step != 0.0f) {
        const float moved = step * static_cast<float>(entry->stack);
        rect.top += moved;
        rect.bottom += moved;
        // Kept inside the canvas without changing size.
        if (rect.top < 0.0f) {
            rect.bottom -= rect.top;
            rect.top = 0.0f;
        }
        // A box from 0.2 to 0.8 with stack 3 and step 0.07 lands at 0.41 to 1.01 and is pushed
        // back to 0.40 to 1.00. The top moves first because the excess is read from the bottom
        // edge.
        if (rect.bottom > 1.0f) {
            rect.top -= rect.bottom - 1.0f;
            rect.bottom = 1.0f;
        }
    }
    return rect;
}

std::optional<SwapPart> swappable_part(const ShowModel& model, const GroupPart& part) {
    if (!part.shot) return std::nullopt;
    const Shot* shot = model.shot_by_id(*part.shot);
    if (!shot) return std::nullopt;
    switch (shot->source_type) {
        case show::SourceType::Audio:
        case show::SourceType::Title:
        case show::SourceType::ScrollText:
        case show::SourceType::LowerThird: return std::nullopt;
        default: break;
    }
    if (shot->band_of || shot->band_hold) return std::nullopt;
    if (const auto* custom = std::get_if<show::Placement::Custom>(&shot->placement.value)) {
        // Measured in canvas pixels, since fractions alone hide the shape: at 1920×1080 a
        // full-width strip 0.25 high is 1920×270, about 7.1:1, and is refused, while a half by
        // half box is 960×540 and passes. A side that rounds to 0 skips the test, which would
        // divide by it.
        const auto canvas = model.obs().canvas_size();
        const auto height = saturating::round<std::uint32_t>(canvas.height * custom->h_pct);
        const auto width = saturating::round<std::uint32_t>(canvas.width * custom->w_pct);
        // A thin strip (a ticker, a banner) is never traded.
        if (height != 0 && width != 0 && static_cast<double>(width) / height >= 4.0) return std::nullopt;
    }
    return SwapPart{part.part, *part.shot};
}

std::optional<SwapPair> swap_parts(const ShowModel& model, const LayoutGroup& group) {
    if (!is_row_group(model, group) || plain_live_guests_row(model.layers[group.layer])) return std::nullopt;
    std::vector<SwapPart> swappable;
    for (const auto& part : group.parts)
        if (auto s = swappable_part(model, part)) swappable.push_back(*s);
    if (swappable.size() != 2) return std::nullopt;
    const Shot* a = model.shot_by_id(swappable[0].shot);
    const Shot* b = model.shot_by_id(swappable[1].shot);
    if (!a || !b) return std::nullopt;
    const auto ra = show::normalised_rect(a->placement, 1920.0f, 1080.0f);
    const auto rb = show::normalised_rect(b->placement, 1920.0f, 1080.0f);
    // Two boxes count as the same place when x, y, w and h each differ by no more than this, so
    // 0.5 and 0.5005 are equal; one larger difference, even in size alone, is enough to allow the
    // swap.
    constexpr float same = 0.0008f;
    const bool apart = std::abs(ra.x - rb.x) > same || std::abs(ra.y - rb.y) > same || std::abs(ra.w - rb.w) > same ||
                       std::abs(ra.h - rb.h) > same;
    if (!apart) return std::nullopt;
    return SwapPair{swappable[0], swappable[1]};
}

std::optional<LayoutGroupEdit> swapped_group_edit(const ShowModel& model, const LayoutGroup& group,
                                                  const SwapPair& pair) {
    const auto& [a, b] = pair;
    const Shot* shot_a = model.shot_by_id(a.shot);
    const Shot* shot_b = model.shot_by_id(b.shot);
    if (!shot_a || !shot_b) return std::nullopt;

    // No value means the part has no box of its own; version 0 keeps that as it is, so going back
    // restores the default tile and not a fixed box.
    auto box_of = [&](const show::LayoutPart& part) -> std::optional<show::Placement> {
        const GroupPart* found = find_part(group.parts, part);
        return found ? found->placement : std::nullopt;
    };
    LayoutGroupEdit edit;
    auto& built = edit.versions[0];
    built.placements = {{a.shot, shot_a->placement}, {b.shot, shot_b->placement}};
    built.boxes = {{a.part, box_of(a.part)}, {b.part, box_of(b.part)}};
    built.order = group.order;

    auto& swapped = edit.versions[1];
    const auto rect_a = part_rect(model, group.parts, a.part);
    const auto rect_b = part_rect(model, group.parts, b.part);
    // Both rectangles are needed, since each part takes over the other's. They are written as
    // Custom boxes even where a part stood on its default tile. If one is missing, the boxes stay
    // and only the order and the placements trade.
    if (rect_a && rect_b)
        swapped.boxes = {{a.part, custom_placement(*rect_b)}, {b.part, custom_placement(*rect_a)}};
    else
        swapped.boxes = built.boxes;

    // The part order as Build lists the boxes, with the two parts' places traded.
    std::vector<show::LayoutPart> listed;
    // Rows that play no part, name bands and parts outside this group are passed over. A part
    // played on several rows is listed once, at its first row, so that each has a single place to
    // trade.
    for (const auto& box : box_labels(model, group.id, group.id)) {
        const auto played = model.layer_layout_part(box.row);
        if (!played || played->name_band || !find_part(group.parts, played->part)) continue;
        if (std::find(listed.begin(), listed.end(), played->part) == listed.end()) listed.push_back(played->part);
    }
    auto at_a = std::find(listed.begin(), listed.end(), a.part);
    auto at_b = std::find(listed.begin(), listed.end(), b.part);
    if (at_a == listed.end() || at_b == listed.end()) return std::nullopt;
    std::iter_swap(at_a, at_b);
    swapped.order = std::move(listed);
    swapped.placements = {{a.shot, shot_b->placement}, {b.shot, shot_a->placement}};

    // Name bands that follow either shot are left off while the boxes are swapped; a band held
    // for its backing picture, or held by the operator, stays.
    std::vector<std::pair<std::size_t, StagingSlot>> picked;
    for (const auto& pick : layout_group_picks(model, group)) picked.emplace_back(pick.row, pick.shot);
    for (const ShotId& person : {a.shot, b.shot})
        for (const auto& [row, band] : rows::resolve_row_shots(model, picked, person))
            if (const Shot* shot = model.shot_by_id(band); shot && !shot->band_hold) edit.rows_left_out.push_back(row);
    // Both version flags are still false: the edit only describes the swap, and the group stays on
    // version 0 until version 1 is applied.
    return edit;
}

}  // namespace app
