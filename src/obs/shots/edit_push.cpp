#include "obs/shots/edit_push.h"

#include "obs/obs_handle.h"
#include "obs/shots/build.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look.h"
#include "obs/shots/placement.h"
#include "obs/shots/request_batch.h"
#include "obsws/client.h"

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using show::SourceType;

obsws::BatchRequest transform(const ItemPlacement& placement) {
    return {"SetSceneItemTransform", transform_request(placement)};
}

constexpr std::uint8_t show_scene_sides[] = {0, 1};

// Where an existing item goes, with its source's size as given, else read once (not waited for).
asio::awaitable<ItemPlacement> placed(obsws::Client& client, ItemId item, std::uint8_t side, const ObsShot& shot,
                                      CanvasSize canvas, std::optional<std::optional<SourceSize>> size = std::nullopt) {
    auto args = place_args(shot, side);
    args.size_reads = 1;
    args.size_answer = size;
    co_return co_await item_placement(client, item, side, canvas.width, canvas.height, std::move(args));
}

// Whether the placement of the shot's items depends on its source's size at all.
bool needs_size(const PlaceArgs& args, CanvasSize canvas) {
    if (args.screen_capture || args.crop_fractions || args.zoom > 1.001f) return true;
    return args.has_picture && args.no_fill_mode && show::anchored_box(args.placement, canvas.width, canvas.height).crop_to_fill;
}

// The item (and its side) whose source's size is asked inside the placing batch.
using SizeAsk = std::pair<ItemId, std::uint8_t>;

// The own source's size for both scenes' items (they show the same source): the one known, else
// OBS's answer for the first item that needs it (none inside when OBS had none); none when no
// item needs it. A source known to have had no size is placed uncut at once and its size is asked
// in the batch that places it (`ask`): a video that has shown no picture yet costs no extra round
// trip on each edit.
asio::awaitable<std::optional<std::optional<SourceSize>>> own_size(obsws::Client& client, const ObsShot& shot,
                                                                   CanvasSize canvas, EditPush& push,
                                                                   std::optional<SizeAsk>& ask) {
    if (push.source_size && *push.source_size) co_return *push.source_size;
    for (auto side : show_scene_sides) {
        auto item = shot.own_item(side);
        if (!item || !needs_size(place_args(shot, side), canvas)) continue;
        if (push.source_size) {
            ask = SizeAsk{*item, side};
            co_return std::optional<SourceSize>();
        }
        push.source_size = co_await item_source_size(client, *item, side, 1);
        co_return *push.source_size;
    }
    co_return std::nullopt;
}

// The shot's items in both show scenes, each where the shot puts it.
asio::awaitable<std::vector<ItemPlacement>> placements(obsws::Client& client, const ObsShot& shot, CanvasSize canvas,
                                                       EditPush& push, std::optional<SizeAsk>& ask) {
    std::vector<ItemPlacement> out;
    if (shot.source_type == SourceType::LowerThird) {
        auto box = show::anchored_box(shot.placement, canvas.width, canvas.height);
        for (auto side : show_scene_sides) {
            if (auto band = shot.second_item(side)) out.push_back(co_await band_item_placement(*band, canvas, client, shot, side));
            if (auto text = shot.own_item(side)) out.push_back(text_placement(box, *text, side));
        }
        co_return out;
    }
    const auto size = co_await own_size(client, shot, canvas, push, ask);
    for (auto side : show_scene_sides)
        if (auto own = shot.own_item(side)) out.push_back(co_await placed(client, *own, side, shot, canvas, size));
    if (shot.source_type == SourceType::SlideShow)
        for (auto side : show_scene_sides)
            if (auto underlay = shot.second_item(side)) out.push_back(co_await placed(client, *underlay, side, shot, canvas));
    co_return out;
}

}  // namespace

asio::awaitable<Outcome> push_shot_edit(obsws::Client& client, const ObsShot& shot, const ObsShot& sent, EditPush& push,
                                        std::string kind, CanvasSize canvas) {
    const auto& scope = push.scope;
    std::vector<obsws::BatchRequest> batch;
    if (scope.words) {
        const bool lower_third = shot.source_type == SourceType::LowerThird;
        if (lower_third && shot.source_ref != sent.source_ref)
            batch.push_back(settings_overlay(shot.second_input_name, {{"file", shot.source_ref}}));
        const auto& text = lower_third ? shot.lower_third_text : shot.source_ref;
        const auto& was = lower_third ? sent.lower_third_text : sent.source_ref;
        if (!(shot.title_style == sent.title_style))
            batch.push_back(settings_overlay(shot.input_name, title_text_settings(shot, text, kind)));
        else if (text != was)
            batch.push_back(settings_overlay(shot.input_name, {{"text", text}}));  // the style OBS has stays
    }
    // A lower third's band picture sets its item's crop: new words place both items again.
    const bool band_changed = shot.source_type == SourceType::LowerThird && shot.source_ref != sent.source_ref;
    std::optional<SizeAsk> ask;
    std::vector<json> placed_now;
    if (scope.look || push.place || band_changed) {
        for (const auto& placement : co_await placements(client, shot, canvas, push, ask)) {
            placed_now.push_back(transform_request(placement));
            batch.push_back(transform(placement));
        }
        if (ask) batch.insert(batch.begin(), {"GetSceneItemTransform", source_size_request(ask->first, ask->second)});
    }
    // The size's answer may be a refusal (an item gone): only the placing requests must succeed.
    auto results = co_await send_requests(client, std::move(batch), ask ? 1 : 0);
    if (!results) co_return obsws::failed(results.error());
    // OBS had a size by now (the video began to show): the items go where that size puts them.
    if (ask && !results->empty() && results->front().reply)
        if (const auto size = source_size_in(*results->front().reply)) {
            push.source_size = size;
            std::vector<obsws::BatchRequest> again;
            std::size_t n = 0;
            for (const auto& placement : co_await placements(client, shot, canvas, push, ask)) {
                auto request = transform_request(placement);
                if (n >= placed_now.size() || request != placed_now[n]) again.push_back({"SetSceneItemTransform", request});
                ++n;
            }
            auto placed_again = co_await send_requests(client, std::move(again));
            if (!placed_again) co_return obsws::failed(placed_again.error());
        }
    if (shot.source_type == SourceType::LowerThird && scope.look) {
        auto box = show::anchored_box(shot.placement, canvas.width, canvas.height);
        auto was = show::anchored_box(sent.placement, canvas.width, canvas.height);
        if (box.w != was.w || box.h != was.h)
            co_return co_await sync_rounded_corners(client, shot.second_input_name, box.w, box.h, shot.banner.corners);
    }
    co_return Outcome{};
}

}  // namespace obs
