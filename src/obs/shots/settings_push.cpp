#include "obs/shots/settings_push.h"

#include "obs/hosted_pages.h"
#include "obs/shots/build.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/look.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/names.h"
#include "obs/shots/placement.h"
#include "obs/shots/request_batch.h"
#include "obs/shots/sound.h"
#include "obsws/client.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <chrono>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;
using show::SourceType;

bool asked(const std::vector<std::uint8_t>& sides, std::uint8_t side) {
    return std::any_of(sides.begin(), sides.end(), [&](std::uint8_t s) { return (s != 0) == (side != 0); });
}

// The shot input settings with overlay: keys Korvane does not set keep OBS's values.
asio::awaitable<Outcome> overlay_settings(obsws::Client& client, std::string input, json settings) {
    auto request = settings_overlay(std::move(input), std::move(settings));
    auto reply = co_await client.call(request.type, std::move(request.data));
    if (!reply) co_return obsws::failed(reply.error());
    co_return Outcome{};
}

// Up to 4 reads of the input's settings, 150 ms apart, until OBS shows the shot's looping flag.
asio::awaitable<LoopingCheck> check_looping(obsws::Client& client, const ObsShot& shot) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (int read = 1; read <= 4; ++read) {
        if (read > 1) {
            timer.expires_after(std::chrono::milliseconds(150));
            co_await timer.async_wait(asio::use_awaitable);
        }
        json data = {{"inputName", shot.input_name}};
        auto reply = co_await client.call("GetInputSettings", std::move(data));
        if (!reply) continue;
        auto looping = reply->value("inputSettings", json::object()).value("looping", json());
        if (looping.is_boolean() && looping.get<bool>() == shot.looping) co_return LoopingCheck::Confirmed;
    }
    co_return LoopingCheck::Unconfirmed;
}

// Volume, then monitoring once the volume was taken; the level trim before both, its failure
// dropped. A camera's paired microphone never ends the push.
asio::awaitable<Outcome> push_sound(obsws::Client& client, const ObsShot& shot, const FilterLists& lists) {
    const std::string& input = sound_input(shot);
    co_await sync_level_filter(client, input, shot_level_gain(shot), listed_for(lists, input));
    json volume = {{"inputName", input}, {"inputVolumeMul", shot.volume}};
    auto set = co_await client.call("SetInputVolume", std::move(volume));
    Outcome outcome{};
    if (!set) {
        outcome = obsws::failed(set.error());
    } else {
        auto monitor = co_await set_audio_monitor_if_needed(client, input, shot.audio_monitor);
        if (!monitor) outcome = obsws::failed(monitor.error());
    }
    bool paired_mic = shot.source_type == SourceType::Camera && shot.mic_device;
    if (paired_mic) co_return Outcome{};
    co_return outcome;
}

// The items (side, item) placed, A before B as given: one batch reads the sizes of the sources
// whose placement needs one (a refused read is no size, as a source without a picture has), then
// one batch places them all, stopping at the first refusal as one request after another would.
// `settings`: the input's own settings, sent first in the batch of reads (their refusal ends the
// push before anything is placed).
asio::awaitable<Outcome> place_items(obsws::Client& client, const ObsShot& shot,
                                     const std::vector<std::pair<std::uint8_t, ItemId>>& items, CanvasSize canvas,
                                     std::optional<obsws::BatchRequest> settings) {
    std::vector<PlaceArgs> args;
    std::vector<obsws::BatchRequest> asks;
    const std::size_t first_read = settings ? 1 : 0;
    if (settings) asks.push_back(std::move(*settings));
    std::vector<std::size_t> asked;  // which item each read is for
    for (std::size_t n = 0; n < items.size(); ++n) {
        auto [side, item] = items[n];
        args.push_back(place_args(shot, side));
        if (placement_at_hand(item, side, canvas.width, canvas.height, args.back())) continue;
        asks.push_back({"GetSceneItemTransform", source_size_request(item, side)});
        asked.push_back(n);
    }
    if (!asks.empty()) {
        const auto sent = asks.size();
        auto answers = co_await send_requests(client, std::move(asks), sent);
        if (first_read && !answers) co_return obsws::failed(answers.error());
        if (first_read && !answers->front().reply) co_return obsws::failed(answers->front().reply.error());
        for (std::size_t k = 0; k < asked.size(); ++k) {
            const auto at = first_read + k;
            std::optional<SourceSize> size;
            if (answers && at < answers->size() && (*answers)[at].reply) size = source_size_in(*(*answers)[at].reply);
            args[asked[k]].size_answer = size;
        }
        // Both scenes' own items show the one source. The settings just sent may restart it (a
        // video reopens its file), so one scene's read can find no size where the other's found it.
        const auto own = [&](std::size_t n) { return shot.own_item(items[n].first) == items[n].second; };
        std::optional<SourceSize> own_size;
        for (auto n : asked)
            if (own(n) && args[n].size_answer && *args[n].size_answer) own_size = *args[n].size_answer;
        for (auto n : asked)
            if (own_size && own(n)) args[n].size_answer = own_size;
    }
    std::vector<obsws::BatchRequest> transforms;
    for (std::size_t n = 0; n < items.size(); ++n) {
        auto [side, item] = items[n];
        auto placement = placement_at_hand(item, side, canvas.width, canvas.height, args[n]);
        if (placement) transforms.push_back({"SetSceneItemTransform", transform_request(*placement)});
    }
    auto placed = co_await send_requests(client, std::move(transforms), 0, true);
    if (!placed) co_return obsws::failed(placed.error());
    co_return Outcome{};
}

}  // namespace

asio::awaitable<obsws::Reply<LoopingCheck>> update_shot_settings(obsws::Client& client, const ObsShot& shot,
                                                                 std::vector<std::uint8_t> sides, CanvasSize canvas,
                                                                 std::string kind) {
    std::vector<std::uint8_t> wanted;
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}})
        if (asked(sides, side)) wanted.push_back(side);
    const auto names = shot_source_names(shot, wanted);

    // The filter lists the filter steps below look at, read at once.
    std::vector<std::string> listed{shot.input_name};
    if (carries_sound(shot)) listed.push_back(sound_input(shot));
    if (shot.source_type != SourceType::Audio || takes_mask(shot)) listed.insert(listed.end(), names.begin(), names.end());
    const auto lists = co_await filter_lists(client, std::move(listed));

    // 1. Sound.
    if (carries_sound(shot)) {
        auto sound = co_await push_sound(client, shot, lists);
        if (!sound) co_return obsws::failed(sound.error());
    }

    // 2. The input's own settings, sent with the size reads of the placement (OBS runs them first).
    std::optional<obsws::BatchRequest> own_settings;
    if (auto settings = shot_input_settings(shot, kind, canvas))
        own_settings = settings_overlay(shot.input_name, std::move(*settings));

    // 3. Placement: the main items, A before B, then a slide show's underlay items.
    std::vector<std::pair<std::uint8_t, ItemId>> items;
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}})
        if (asked(sides, side) && shot.own_item(side)) items.emplace_back(side, *shot.own_item(side));
    if (shot.source_type == SourceType::SlideShow)
        for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}})
            if (asked(sides, side) && shot.second_item(side)) items.emplace_back(side, *shot.second_item(side));
    // An existing source is read once for its size: waiting gives a source without a picture none.
    auto placed = co_await place_items(client, shot, items, canvas, std::move(own_settings));
    if (!placed) co_return obsws::failed(placed.error());

    // 4. Opacity and 5. masks, on the sources that show the shot in the asked sides.
    if (shot.source_type != SourceType::Audio) {
        for (const auto& name : names) {
            auto faded = co_await sync_opacity_filter(client, name, shot.opacity, listed_for(lists, name));
            if (!faded) co_return obsws::failed(faded.error());
        }
    }
    if (takes_mask(shot)) {
        for (const auto& name : names) {
            co_await sync_mask_filter(client, name, shot.mask_picture, listed_for(lists, name));
            co_await sync_mask_line_filters(client, name, shot.mask_line_pictures, listed_for(lists, name));
        }
    }

    // 6. NDI.
    auto ndi = co_await sync_ndi_send_filters(client, shot, listed_for(lists, shot.input_name));
    if (!ndi) co_return obsws::failed(ndi.error());

    // 7. Did OBS take the looping flag?
    auto looping = LoopingCheck::NotMedia;
    if (plays_media_file(shot)) looping = co_await check_looping(client, shot);

    // 8. Playhead.
    auto reset = co_await reset_playhead(client, shot);
    if (!reset) co_return obsws::failed(reset.error());

    // 9. A web page reloads without its cache.
    if (shot.source_type == SourceType::BrowserSource && !is_hosted_page(shot)) {
        json data = {{"inputName", shot.input_name}, {"propertyName", "refreshnocache"}};
        co_await client.call("PressInputPropertiesButton", std::move(data));
    }
    co_return looping;
}

asio::awaitable<obsws::Reply<LoopingCheck>> update_text_shot(obsws::Client& client, const ObsShot& shot,
                                                             std::string kind, std::vector<std::uint8_t> sides,
                                                             CanvasSize canvas) {
    json band = {{"file", shot.source_ref}};
    auto set = co_await overlay_settings(client, shot.second_input_name, std::move(band));
    if (!set) co_return obsws::failed(set.error());
    auto text = title_text_settings(shot, shot.lower_third_text, kind);
    set = co_await overlay_settings(client, shot.input_name, std::move(text));
    if (!set) co_return obsws::failed(set.error());

    auto box = show::anchored_box(shot.placement, canvas.width, canvas.height);
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
        auto item = shot.second_item(side);
        if (!asked(sides, side) || !item) continue;
        auto placed = co_await place_band_item(*item, canvas, client, shot, side);
        if (!placed) co_return obsws::failed(placed.error());
    }
    for (std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}}) {
        auto item = shot.own_item(side);
        if (!asked(sides, side) || !item) continue;
        auto placed = co_await set_item_transform(client, text_placement(box, *item, side));
        if (!placed) co_return obsws::failed(placed.error());
    }

    for (const std::string* input : {&shot.input_name, &shot.second_input_name}) {
        auto faded = co_await sync_opacity_filter(client, *input, shot.opacity);
        if (!faded) co_return obsws::failed(faded.error());
    }
    auto corners = co_await sync_rounded_corners(client, shot.second_input_name, box.w, box.h, shot.banner.corners);
    if (!corners) co_return obsws::failed(corners.error());
    auto ndi = co_await sync_ndi_send_filters(client, shot);
    if (!ndi) co_return obsws::failed(ndi.error());
    co_return LoopingCheck::NotMedia;
}

asio::awaitable<void> shot_level_task(std::string input, std::optional<float> trim_db,
                                      std::shared_ptr<obsws::Client> client, UiEventSender events) {
    auto outcome = co_await sync_level_filter(*client, input, trim_db);
    if (!outcome) events.send(ui_event::Error{level_failure_prefix(input) + outcome.error().text()});
}

std::string level_failure_prefix(const std::string& input) { return "level for '" + input + "': "; }

}  // namespace obs
