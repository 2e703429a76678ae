/*
 * Puts shots' scene items in their place on the canvas and brings their filters up to date. A
 * lower third is two inputs, a band picture as the second input and a text as the shot's own, both
 * laid out from the same anchored box. build_lower_third makes them in both show scenes, and
 * apply_look later moves existing items of this or another shot. The build turns failures into
 * warnings once the items exist, while apply_look stops at the first failed placement.
 */
#include "obs/shots/look.h"

#include "graphics/picture_size.h"
#include "obs/shots/build.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/names.h"
#include "obs/shots/placement.h"
#include "obsws/client.h"

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using show::SourceType;

}  // namespace

// The text is placed by the box's centre, whatever edge the box itself is anchored to, so x and y
// here differ from the band's.
ItemPlacement text_placement(const show::PlacedBox& box, ItemId item, std::uint8_t side) {
    auto [cx, cy] = band_text_centre(box);
    ItemPlacement p;
    p.x = cx;
    p.y = cy;
    p.w = box.w;
    p.h = box.h;
    p.item = item;
    p.side = side;
    return p;
}

// The box's x and y name its anchored edge, or its centre when no edge is set, so the top left
// corner is worked out first. A box anchored bottom right at 1900, 1040 and sized 600x200 has its
// corner at 1300, 840 and its centre at 1600, 940. Right wins over left and bottom over top if
// both are set.
std::pair<float, float> band_text_centre(const show::PlacedBox& box) {
    float x0 = box.anchor.right ? box.x - box.w : box.anchor.left ? box.x : box.x - 0.5f * box.w;
    float y0 = box.anchor.bottom ? box.y - box.h : box.anchor.top ? box.y : box.y - 0.5f * box.h;
    return {x0 + 0.5f * box.w, y0 + 0.5f * box.h};
}

asio::awaitable<ItemPlacement> band_item_placement(ItemId item, CanvasSize canvas, obsws::Client& client,
                                                   const ObsShot& shot, std::uint8_t side) {
    // The size is read from the picture file, so OBS needn't have loaded the picture yet. If the
    // file gives no size, the general placement asks through the client instead.
    auto size = picture_check::picture_size(shot.source_ref);
    if (!size) {
        PlaceArgs args;
        args.crop = shot.crop;
        args.placement = shot.placement;
        co_return co_await item_placement(client, item, side, canvas.width, canvas.height, args);
    }
    auto box = show::anchored_box(shot.placement, canvas.width, canvas.height);
    auto crop = shot.crop;
    // Filling the box needs the picture's own proportions, so the extra crop is worked out from
    // the file's size on top of the shot's crop.
    if (box.crop_to_fill)
        crop = fill_crop(crop, {static_cast<float>(size->first), static_cast<float>(size->second)}, box.w, box.h);
    // Fields are filled by position, so a change to the order of ItemPlacement's members must be
    // repeated here. The box keeps its anchor, unlike the text's placement.
    co_return ItemPlacement{std::nullopt, box.x, box.y, box.w, box.h, box.anchor, box.crop_to_fill, item, crop, side,
                            true, false};
}

asio::awaitable<obsws::Reply<void>> place_band_item(ItemId item, CanvasSize canvas, obsws::Client& client,
                                                    const ObsShot& shot, std::uint8_t side) {
    auto placement = co_await band_item_placement(item, canvas, client, shot, side);
    co_return co_await set_item_transform(client, placement);
}

asio::awaitable<obsws::Reply<void>> apply_look(std::vector<std::uint8_t> sides, CanvasSize canvas,
                                               obsws::Client& client, const ObsShot& shot, bool refresh_filters) {
    if (shot.source_type == SourceType::LowerThird) {
        auto box = show::anchored_box(shot.placement, canvas.width, canvas.height);
        for (auto side : sides) {
            // A side without this item is skipped and isn't an error, so a shot that exists in
            // only one scene can still be updated.
            if (auto band = shot.second_item(side)) {
                auto placed = co_await place_band_item(*band, canvas, client, shot, side);
                if (!placed) co_return placed;
            }
            if (auto text = shot.own_item(side)) {
                auto placed = co_await set_item_transform(client, text_placement(box, *text, side));
                if (!placed) co_return placed;
            }
        }
        // The corners are a filter on the band's input, which both scenes share, so one update
        // after the loop serves every side. It uses the box's size, so it must be repeated when
        // the box changes.
        if (refresh_filters)
            co_return co_await sync_rounded_corners(client, shot.second_input_name, box.w, box.h, shot.banner.corners);
        co_return obsws::Reply<void>{};
    }

    // Masks belong to sources and not to scene items, so they are updated by source name before
    // the loop over the sides.
    if (refresh_filters && shot_uses_shared_view(shot) && takes_mask(shot)) {
        for (const auto& name : shot_source_names(shot, sides)) {
            co_await sync_mask_filter(client, name, shot.mask_picture);
            co_await sync_mask_line_filters(client, name, shot.mask_line_pictures);
        }
    }
    for (auto side : sides) {
        std::vector<ItemId> items;
        if (auto own = shot.own_item(side)) items.push_back(*own);
        // A slide show's second item lies under the slides and gets the same placement. Second
        // items of other shots aren't moved here.
        if (shot.source_type == SourceType::SlideShow)
            if (auto underlay = shot.second_item(side)) items.push_back(*underlay);
        for (auto item : items) {
            // Made anew for each item, since the arguments are moved into the call below.
            auto args = place_args(shot, side);
            args.size_reads = 1;  // an existing source: waiting gives a source without a picture no size
            auto placed = co_await place_item(client, item, side, canvas.width, canvas.height, std::move(args));
            if (!placed) co_return placed;
        }
    }
    co_return obsws::Reply<void>{};
}

asio::awaitable<obsws::Reply<ShotItems>> build_lower_third(std::string text_kind, CanvasSize canvas,
                                                           obsws::Client& client, const InputNames& existing,
                                                           const ObsShot& shot) {
    ShotItems items;
    json band = {{"file", shot.source_ref}};
    // Side 0 goes first because it creates the input; side 1 then only needs an item for a source
    // that exists. The band comes before the text because OBS puts new items on top, which leaves
    // the words above the picture.
    auto band_a = co_await ensure_input(band, shot.second_input_name, "image_source", client, existing, 0);
    if (!band_a) co_return obsws::failed(band_a.error());
    auto band_b = co_await ensure_scene_item(client, shot.second_input_name, 1);
    if (!band_b) co_return obsws::failed(band_b.error());
    // The band is the second item and the text the shot's own; apply_look relies on the same split
    // when it moves them.
    items.second_item_a = *band_a;
    items.second_item_b = *band_b;

    // The words come from their own field, since source_ref holds the band's picture file here.
    auto text = title_text_settings(shot, shot.lower_third_text, text_kind);
    auto text_a = co_await ensure_input(text, shot.input_name, text_kind, client, existing, 0);
    if (!text_a) co_return obsws::failed(text_a.error());
    auto text_b = co_await ensure_scene_item(client, shot.input_name, 1);
    if (!text_b) co_return obsws::failed(text_b.error());
    items.item_a = *text_a;
    items.item_b = *text_b;

    // All four items exist from here on, so a failed step is noted and the next one still runs;
    // the caller gets the ids either way. Before this point a failure ends the build with an
    // error, and inputs already made stay in OBS, where the next build finds them by name.
    auto& warnings = items.warnings;
    if (shot.send_to_ndi) note_step_failure(warnings, "send to NDI", co_await sync_ndi_send_filters(client, shot));
    auto box = show::anchored_box(shot.placement, canvas.width, canvas.height);
    note_step_failure(warnings, "bg placement", co_await place_band_item(*band_a, canvas, client, shot, 0));
    note_step_failure(warnings, "bg placement", co_await place_band_item(*band_b, canvas, client, shot, 1));
    note_step_failure(warnings, "text placement", co_await set_item_transform(client, text_placement(box, *text_a, 0)));
    note_step_failure(warnings, "text placement", co_await set_item_transform(client, text_placement(box, *text_b, 1)));
    // Set on the band's input alone, so a see-through band keeps its words at full strength, and
    // once for both scenes.
    note_step_failure(warnings, "opacity", co_await sync_opacity_filter(client, shot.second_input_name, shot.opacity));
    note_step_failure(warnings, "rounded corners",
                      co_await sync_rounded_corners(client, shot.second_input_name, box.w, box.h, shot.banner.corners));
    co_return items;
}

}  // namespace obs
