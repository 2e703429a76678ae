#pragma once
// Where a shot's scene item sits: one "SetSceneItemTransform" computed from the shot's placement
// box, its pixel crop, crop fractions, per-scene zoom and the crop that fills the box without
// distortion. The arithmetic is pure (tested on its own); the source's pixel size is read back
// from OBS where a step needs it.
#include "obs/ui_event.h"
#include "obsws/client.h"
#include "show_records/geometry.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>

namespace obs {

struct CanvasSize;

// What one "SetSceneItemTransform" of a shot item carries.
struct ItemPlacement {
    std::optional<float> scale;  // sent as scaleX and scaleY when present
    float x = 0, y = 0;          // anchor point, canvas pixels
    float w = 0, h = 0;          // box size
    show::BoxAnchor anchor;
    bool crop_to_fill = false;
    ItemId item = 0;
    show::Crop crop;
    std::uint8_t side = 0;
    bool with_bounds = false;
    bool centre_in_bounds = false;
};

// The box of a placement anchored by its centre: no anchor edge, the same crop-to-fill flag. A
// Custom placement keeps its size clamped to 0.01..1 without the right and bottom edge clamp.
show::PlacedBox centred_box(const show::Placement& placement, float w, float h);

// Rounded half away from zero into 0..4294967295 (negative and not-a-number give 0).
std::uint32_t nearest_u32(double value);
// OBS's alignment bits: left 1, right 2, top 4, bottom 8 (0 is the centre).
int alignment_of(const show::BoxAnchor& anchor);

// The request data of set_item_transform.
nlohmann::json transform_request(const ItemPlacement& placement);

using SourceSize = std::pair<float, float>;
// The zoom's extra crop: 1/z of the cropped source stays in view around the centre.
show::Crop zoom_crop(const show::Crop& crop, SourceSize size, float zoom, float centre_x, float centre_y);
// A crop in fractions of the source (each clamped to 0..1); replaces the pixel crop.
show::Crop fraction_crop(const show::CropFraction& fractions, SourceSize size);
// The crop grown evenly on both sides so the cropped source has the box's aspect.
show::Crop fill_crop(const show::Crop& crop, SourceSize size, float box_w, float box_h);
// A screen capture fills its box only when it is at least 0.9 times as wide (by aspect) as the box.
bool screen_fills_box(std::optional<SourceSize> size, float box_w, float box_h);
// The crop fractions a screen capture's zoom gives: 1/z of width and height stays visible.
std::optional<show::CropFraction> screen_zoom_fractions(float zoom, float centre_x, float centre_y);

// Sends the transform; its result.
boost::asio::awaitable<obsws::Reply<void>> set_item_transform(obsws::Client& client, ItemPlacement placement);
// The "GetSceneItemTransform" data that asks for the item's source size, and the size in its
// answer (none while OBS reports none).
nlohmann::json source_size_request(ItemId item, std::uint8_t side);
std::optional<SourceSize> source_size_in(const nlohmann::json& reply);
// The item's source size as OBS reports it: up to `reads` reads 100 ms apart while OBS reports
// none (a new input may take a moment to load; a video that has shown no picture yet has none).
boost::asio::awaitable<std::optional<SourceSize>> item_source_size(obsws::Client& client, ItemId item,
                                                                   std::uint8_t side, int reads = 8);

// What place_item needs beyond the item, side and canvas.
struct PlaceArgs {
    show::Crop crop;
    float zoom = 1.0f;
    float zoom_centre_x = 0.5f;
    float zoom_centre_y = 0.5f;
    show::Placement placement;
    std::optional<show::CropFraction> crop_fractions;
    bool has_picture = true;     // false: audio, titles, lower thirds (scaled, not bounded)
    bool screen_capture = false;
    bool no_fill_mode = true;    // false: letterboxed on a filled background
    // Reads of the source's size while OBS reports none: a new input's few; an edit's one, since
    // an existing source without a size (a video that has not played) gets none by waiting.
    int size_reads = 8;
    // OBS's answer about the source's size already at hand (its size, or none): nothing is read.
    std::optional<std::optional<SourceSize>> size_answer;
};
// Where one shot item goes; the source's size is read from OBS where the crop needs it.
boost::asio::awaitable<ItemPlacement> item_placement(obsws::Client& client, ItemId item, std::uint8_t side,
                                                     float canvas_w, float canvas_h, PlaceArgs args);
// Where one shot item goes, known without asking OBS: none when a step needs the source's size
// and no answer about it is at hand.
std::optional<ItemPlacement> placement_at_hand(ItemId item, std::uint8_t side, float canvas_w, float canvas_h,
                                               const PlaceArgs& args);
// Places one shot item; the only error is that of its "SetSceneItemTransform".
boost::asio::awaitable<obsws::Reply<void>> place_item(obsws::Client& client, ItemId item, std::uint8_t side,
                                                      float canvas_w, float canvas_h, PlaceArgs args);

}  // namespace obs
