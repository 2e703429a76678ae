/*
 * Works out where a shot's scene item sits and how it is cropped, and sends that to OBS as one
 * transform. placed_box gives the box, reads_source_size tells whether the source's pixel size
 * matters, and placement_with combines box, crop and size. item_placement asks OBS for a size it
 * lacks, while placement_at_hand does the same work without any request and gives nothing when it
 * would have to ask. An unknown size never stops a placement: the steps that depend on it are left
 * out.
 */
#include "obs/shots/placement.h"

#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <cmath>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

// std::clamp passes NaN through, so it is made 0 here before it can reach the crop sums.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Gives the same box measured from its centre instead of from an anchored edge or corner. A box
// anchored right at x 1920 and 480 wide has its left edge at 1440 and so its centre at 1680. For a
// custom placement with a finite position, the size is taken from its own shares, each held within
// 0.01 to 1 of the canvas.
show::PlacedBox centred_box(const show::Placement& placement, float w, float h) {
    auto box = show::anchored_box(placement, w, h);
    if (const auto* custom = std::get_if<show::Placement::Custom>(&placement.value);
        custom && std::isfinite(custom->x_pct) && std::isfinite(custom->y_pct)) {
        auto size = [](float v) { return std::isnan(v) ? 0.01f : std::clamp(v, 0.01f, 1.0f); };
        box.w = size(custom->w_pct) * w;
        box.h = size(custom->h_pct) * h;
    }
    float left = box.anchor.right ? box.x - box.w : box.anchor.left ? box.x : box.x - 0.5f * box.w;
    float top = box.anchor.bottom ? box.y - box.h : box.anchor.top ? box.y : box.y - 0.5f * box.h;
    box.x = left + 0.5f * box.w;
    box.y = top + 0.5f * box.h;
    box.anchor = {};
    return box;
}

// Converting a double outside the target's range is undefined in C++, so NaN and negatives become
// 0 and large values stop at the maximum before the cast.
std::uint32_t nearest_u32(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    double r = std::round(value);
    if (r >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(r);
}

// OBS's alignment bits: top left is 1 + 4 = 5, and no bit set means centred.
int alignment_of(const show::BoxAnchor& anchor) {
    return (anchor.left ? 1 : 0) + (anchor.right ? 2 : 0) + (anchor.top ? 4 : 0) + (anchor.bottom ? 8 : 0);
}

json transform_request(const ItemPlacement& p) {
    int alignment = alignment_of(p.anchor);
    json transform = {{"positionX", p.x}, {"positionY", p.y}, {"alignment", alignment}};
    // OBS changes just the fields it is sent, so an item placed without a scale keeps the one it
    // has.
    if (p.scale) {
        transform["scaleX"] = *p.scale;
        transform["scaleY"] = *p.scale;
    }
    if (p.with_bounds) {
        // SCALE_OUTER covers the whole bounds and may reach past them; SCALE_INNER fits the
        // picture inside and may leave space.
        transform["boundsType"] = p.crop_to_fill ? "OBS_BOUNDS_SCALE_OUTER" : "OBS_BOUNDS_SCALE_INNER";
        transform["boundsWidth"] = p.w;
        transform["boundsHeight"] = p.h;
    } else {
        transform["boundsType"] = "OBS_BOUNDS_NONE";
    }
    transform["boundsAlignment"] = p.with_bounds && p.centre_in_bounds ? 0 : alignment;
    transform["cropLeft"] = p.crop.left;
    transform["cropRight"] = p.crop.right;
    transform["cropTop"] = p.crop.top;
    transform["cropBottom"] = p.crop.bottom;
    return json{{"sceneName", show_scene(p.side != 0)}, {"sceneItemId", p.item}, {"sceneItemTransform", transform}};
}

// Adds the zoom's cut to the crop already there. For 1920 by 1080 at zoom 2, 960 columns go:
// centre_x 0.5 takes 480 from each side, 0.25 takes 240 from the left and 720 from the right.
show::Crop zoom_crop(const show::Crop& crop, SourceSize size, float zoom, float centre_x, float centre_y) {
    double z = std::clamp(std::isnan(zoom) ? 1.0 : static_cast<double>(zoom), 1.0, 2.0);
    double cx = clamp01(centre_x), cy = clamp01(centre_y);
    double cw = std::max(0.0, size.first - (static_cast<double>(crop.left) + crop.right));
    double ch = std::max(0.0, size.second - (static_cast<double>(crop.top) + crop.bottom));
    double mx = cw - cw / z, my = ch - ch / z;
    auto el = nearest_u32(cx * mx);
    // The right side takes what the rounded left cut leaves, so rounding both doesn't shift the
    // total.
    auto er = nearest_u32(mx - el);
    auto et = nearest_u32(cy * my);
    auto eb = nearest_u32(my - et);
    return {crop.left + el, crop.right + er, crop.top + et, crop.bottom + eb};
}

show::Crop fraction_crop(const show::CropFraction& f, SourceSize size) {
    return {nearest_u32(clamp01(f.left) * static_cast<double>(size.first)),
            nearest_u32(clamp01(f.right) * static_cast<double>(size.first)),
            nearest_u32(clamp01(f.top) * static_cast<double>(size.second)),
            nearest_u32(clamp01(f.bottom) * static_cast<double>(size.second))};
}

// Trims the longer direction evenly until the picture has the box's proportions: 1920 by 1080 in a
// square box loses (1920 - 1080) / 2 = 420 on the left and right. The crop comes back unchanged
// when a side of the picture or box isn't above zero.
show::Crop fill_crop(const show::Crop& crop, SourceSize size, float box_w, float box_h) {
    double cw = size.first - static_cast<double>(crop.left) - crop.right;
    double ch = size.second - static_cast<double>(crop.top) - crop.bottom;
    if (!(cw > 0 && ch > 0 && box_w > 0 && box_h > 0)) return crop;
    double a = cw / ch, target = static_cast<double>(box_w) / box_h;
    auto out = crop;
    if (a > target) {
        auto e = nearest_u32(std::max(0.0, (cw - ch * target) * 0.5));
        out.left += e;
        out.right += e;
    } else if (target > a) {
        auto e = nearest_u32(std::max(0.0, (ch - cw / target) * 0.5));
        out.top += e;
        out.bottom += e;
    }
    return out;
}

// A screen fills the box when it is wider in proportion or at most a tenth narrower; a 4:3 screen
// in a 16:9 box (1.33 against 1.6) is fitted inside instead. An unknown size counts as not
// filling.
bool screen_fills_box(std::optional<SourceSize> size, float box_w, float box_h) {
    float aspect = std::max(box_w / std::max(box_h, 1.0f), 0.0001f);
    return size && size->second > 0 && size->first / size->second >= 0.9f * aspect;
}

// The left and right shares add up to k = 1 - 1 / zoom: zoom 2 centred cuts 0.25 from each edge.
// Zoom 1, less or NaN gives none.
std::optional<show::CropFraction> screen_zoom_fractions(float zoom, float centre_x, float centre_y) {
    if (!(zoom > 1.0f)) return std::nullopt;
    float k = 1.0f - 1.0f / zoom;
    float fx = clamp01(centre_x), fy = clamp01(centre_y);
    return show::CropFraction{fx * k, k - fx * k, fy * k, k - fy * k};
}

asio::awaitable<obsws::Reply<void>> set_item_transform(obsws::Client& client, ItemPlacement placement) {
    auto data = transform_request(placement);
    auto reply = co_await client.call("SetSceneItemTransform", std::move(data));
    if (!reply) co_return obsws::failed(reply.error());
    co_return obsws::Reply<void>{};
}

json source_size_request(ItemId item, std::uint8_t side) {
    return {{"sceneName", show_scene(side != 0)}, {"sceneItemId", item}};
}

std::optional<SourceSize> source_size_in(const json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto t = reply.value("sceneItemTransform", json::object());
    if (!t.is_object()) return std::nullopt;
    // Read as plain json and checked afterwards, because asking for a number directly would throw
    // on a value of another type.
    auto w = t.value("sourceWidth", json());
    auto h = t.value("sourceHeight", json());
    // A size of zero means the source has no picture yet, so it counts as unknown and
    // item_source_size tries again.
    if (w.is_number() && h.is_number() && w.get<double>() > 0 && h.get<double>() > 0)
        return SourceSize{w.get<float>(), h.get<float>()};
    return std::nullopt;
}

// A refused request and a missing size both use up a read. There are 100 ms between reads and none
// after the last, so 3 reads wait 200 ms at most, besides the requests themselves.
asio::awaitable<std::optional<SourceSize>> item_source_size(obsws::Client& client, ItemId item, std::uint8_t side,
                                                            int reads) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (int attempt = 1; attempt <= reads; ++attempt) {
        auto reply = co_await client.call("GetSceneItemTransform", source_size_request(item, side));
        if (reply)
            if (auto size = source_size_in(*reply)) co_return size;
        if (attempt == reads) break;
        timer.expires_after(std::chrono::milliseconds(100));
        co_await timer.async_wait(asio::use_awaitable);
    }
    co_return std::nullopt;
}

namespace {

// The box and, for a shot without a picture, its scale.
std::pair<show::PlacedBox, std::optional<float>> placed_box(const PlaceArgs& args, float canvas_w, float canvas_h) {
    if (args.has_picture) return {show::anchored_box(args.placement, canvas_w, canvas_h), std::nullopt};
    auto box = centred_box(args.placement, canvas_w, canvas_h);
    // A shot without a picture is sized by scale instead of bounds: a box 480 wide on a 1920
    // canvas gives 0.25, and it is never enlarged.
    return {box, canvas_w > 0 && box.w > 0 ? std::min(box.w / canvas_w, 1.0f) : 1.0f};
}

// Whether a step of the placement needs the source's size.
bool reads_source_size(const PlaceArgs& args, const show::PlacedBox& box) {
    if (args.screen_capture || args.zoom > 1.001f || args.crop_fractions) return true;
    return args.has_picture && box.crop_to_fill && args.no_fill_mode;
}

ItemPlacement placement_with(ItemId item, std::uint8_t side, const PlaceArgs& args, const show::PlacedBox& box,
                             std::optional<float> scale, std::optional<SourceSize> size) {
    bool crop_to_fill = box.crop_to_fill;
    if (args.screen_capture) crop_to_fill = screen_fills_box(size, box.w, box.h);
    // Filling happens only while no_fill_mode is set; otherwise the picture is fitted inside and
    // centred in its bounds.
    if (!args.no_fill_mode) crop_to_fill = false;

    auto crop = args.crop;
    bool fill_allowed = true;
    if (args.zoom > 1.001f && !args.crop_fractions) {
        if (size) crop = zoom_crop(crop, *size, args.zoom, args.zoom_centre_x, args.zoom_centre_y);
    } else if (args.crop_fractions) {
        // Fractions win over the zoom and replace the pixel crop, and the fill cut is then skipped
        // so that it can't trim the chosen area further.
        if (size) crop = fraction_crop(*args.crop_fractions, *size);
        fill_allowed = false;
    }
    bool centre_in_bounds = !args.no_fill_mode;
    if (fill_allowed && args.has_picture && crop_to_fill) {
        if (size) crop = fill_crop(crop, *size, box.w, box.h);
        // Uncut (OBS doesn't know its size yet, a video before it shows) it overflows its box evenly,
        // as the cut would have taken it: so it sits, and grows, around the box's centre.
        else centre_in_bounds = true;
    }
    return ItemPlacement{scale,        box.x, box.y, box.w, box.h, box.anchor, crop_to_fill, item, crop, side,
                         args.has_picture, centre_in_bounds};
}

}  // namespace

asio::awaitable<ItemPlacement> item_placement(obsws::Client& client, ItemId item, std::uint8_t side, float canvas_w,
                                              float canvas_h, PlaceArgs args) {
    auto [box, scale] = placed_box(args, canvas_w, canvas_h);
    // The source's size, read once when a step needs it.
    std::optional<SourceSize> size;
    // No co_await inside ?: : GCC 12 runs the read even when the answer is at hand.
    if (reads_source_size(args, box)) {
        // An answer that holds no size is final too: the source is then placed as unknown instead
        // of being asked about again.
        if (args.size_answer) size = *args.size_answer;
        else size = co_await item_source_size(client, item, side, args.size_reads);
    }
    co_return placement_with(item, side, args, box, scale, size);
}

std::optional<ItemPlacement> placement_at_hand(ItemId item, std::uint8_t side, float canvas_w, float canvas_h,
                                               const PlaceArgs& args) {
    auto [box, scale] = placed_box(args, canvas_w, canvas_h);
    if (reads_source_size(args, box) && !args.size_answer) return std::nullopt;
    // The empty fallback is reached only when no step needs the size, so the result matches what
    // item_placement would give.
    return placement_with(item, side, args, box, scale, args.size_answer.value_or(std::nullopt));
}

// An unreadable size doesn't fail this; the error returned is that of the transform request.
asio::awaitable<obsws::Reply<void>> place_item(obsws::Client& client, ItemId item, std::uint8_t side, float canvas_w,
                                               float canvas_h, PlaceArgs args) {
    auto placement = co_await item_placement(client, item, side, canvas_w, canvas_h, std::move(args));
    co_return co_await set_item_transform(client, placement);
}

}  // namespace obs
