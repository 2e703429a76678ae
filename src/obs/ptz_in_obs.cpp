/*
 * Carries out the PTZ camera's changes in OBS: the 4K preset, the live-move filters, the
 * camera-move cover and the placeholder picture for Preview. The functions at the end read what
 * they need from the ObsHandle at the call, such as canvas, sides and client, and queue a
 * coroutine as a scene job. The job then talks to OBS step by step and reports through events.
 * With no client nothing is queued. emit_stinger_event is the exception: it spawns its command
 * directly, outside the scene queue.
 */
#include "obs/ptz_in_obs.h"

#include "base/uuid.h"
#include "obs/companion_vendor.h"
#include "obs/guest_sources.h"
#include "obs/hosted_pages.h"
#include "obs/obs_runtime.h"
#include "obs/ptz_placeholder_picture.h"
#include "obs/run_blocking.h"
#include "obs/scene_job.h"
#include "obs/shots/look.h"
#include "obs/shots/look_filters.h"
#include "obs/shots/reconcile.h"
#include "obs/stand_in_stills.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "page_host/page_host.h"
#include "private_obs/scene_names.h"
#include "ptz/stand_in.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// A missing key and a value that isn't a number both read as 0, so callers handle an absent size
// or crop just like an empty one.
double number_at(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

// Rounds to the nearest whole pixel, 719.6 to 720. NaN and values of 0 or below give 0, because
// they have no usable unsigned form.
std::uint32_t whole(double v) { return std::isnan(v) || v <= 0 ? 0u : static_cast<std::uint32_t>(std::lround(v)); }

std::string ptz_scene_of(std::uint8_t side) { return std::string(show_scene(side != 0)); }

}  // namespace

// The name depends on the shot's id alone, so a later job can find and remove the picture without
// having kept its item id.
std::string ptz_placeholder_input(const ShotId& shot) {
    korvane::Uuid id{shot};
    return "ptz-placeholder-" + id.to_string();
}

std::string ptz_placeholder_label(std::string_view shot_name) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    auto first = shot_name.find_first_not_of(blanks);
    // A name that is empty or only blanks gives the sentence without a name, so the label never
    // starts with a lone separator.
    if (first == std::string_view::npos) return "PTZ camera live in Program · not available for Preview";
    auto name = shot_name.substr(first, shot_name.find_last_not_of(blanks) - first + 1);
    return fmt::format("{} · PTZ camera live in Program · not available for Preview", name);
}

// Each side is limited on its own, so the shape can change: 5120 × 1440 becomes 3840 × 1440. An
// unknown canvas of 0 × 0 becomes 640 × 640. The item is stretched to the canvas later, which
// evens this out.
std::pair<std::uint32_t, std::uint32_t> move_cover_size(CanvasSize canvas) {
    return {std::clamp(whole(canvas.width), 640u, 3840u), std::clamp(whole(canvas.height), 640u, 3840u)};
}

// Works out a 1280-wide picture that covers the same area as the cropped camera item. For a 1920 ×
// 1080 source with 480 cropped left and right at scale 0.5, 960 × 1080 is visible. The picture
// becomes 1280 × 1440 at scale 0.375, which is 480 × 540 on the canvas, just as the camera was.
PlaceholderGeometry placeholder_geometry(const json& t) {
    double sw = number_at(t, "sourceWidth"), sh = number_at(t, "sourceHeight");
    // A source without a size yet would lead to a division by zero below, so 1920 × 1080 is
    // assumed for both sides.
    if (sw < 1 || sh < 1) sw = 1920, sh = 1080;
    double cl = number_at(t, "cropLeft"), cr = number_at(t, "cropRight");
    double ct = number_at(t, "cropTop"), cb = number_at(t, "cropBottom");
    // Crops that leave one pixel or less are dropped as a pair, which keeps vw and vh above 1.
    // Written with "!", the test also drops NaN.
    if (!(cl + cr < sw - 1)) cl = cr = 0;
    if (!(ct + cb < sh - 1)) ct = cb = 0;
    const double vw = sw - cl - cr, vh = sh - ct - cb;
    PlaceholderGeometry g;
    g.width = 1280;
    g.height = std::max(1u, whole(1280.0 * vh / vw));
    g.crop = {float(cl / sw), float(cr / sw), float(ct / sh), float(cb / sh)};
    g.scale_x = number_at(t, "scaleX") * vw / 1280.0;
    // Both scales use vw: the picture's height already follows the visible shape, so one source
    // pixel is 1280 / vw picture pixels in both directions. Using vh here would distort the
    // picture.
    g.scale_y = number_at(t, "scaleY") * vw / 1280.0;
    return g;
}

// Switches the camera to the 4K preset if it offers one, waits for the larger picture to arrive,
// and then applies the looks of its shots again. It ends early, with no change, when the preset is
// already in use or not on offer.
asio::awaitable<void> camera_to_4k_job(ClientRef client, UiEventSender events, std::string input,
                                       std::vector<ObsShot> shots, CanvasSize canvas) {
    // 1: the item to watch for the new source size.
    std::optional<std::pair<std::uint8_t, ItemId>> watch;
    // One item is enough, as the source size belongs to the input. The first shot that has an item
    // is taken, side A before side B.
    for (const auto& shot : shots) {
        if (shot.item_a) watch = std::pair<std::uint8_t, ItemId>{0, *shot.item_a};
        else if (shot.item_b) watch = std::pair<std::uint8_t, ItemId>{1, *shot.item_b};
        if (watch) break;
    }
    json ask = {{"inputName", input}};
    auto current = co_await client->call("GetInputSettings", std::move(ask));
    if (!current) co_return;
    const auto settings = current->value("inputSettings", json::object());
    auto use_preset = settings.find("use_preset");
    // Only an explicit false counts as off; a missing "use_preset" is taken as on.
    bool preset_off = use_preset != settings.end() && use_preset->is_boolean() && !use_preset->get<bool>();
    // With the preset chosen but switched off, the job goes on, because the write below also turns
    // it on.
    if (settings.value("preset", json()) == four_k_preset && !preset_off) co_return;

    json list = {{"inputName", input}, {"propertyName", "preset"}};
    auto items = co_await client->call("GetInputPropertiesListPropertyItems", std::move(list));
    // Stays false when the list can't be read, so the preset is set only if the camera is known to
    // offer it.
    bool offers = false;
    if (items) {
        for (const auto& item : items->value("propertyItems", json::array()))
            offers = offers || (item.is_object() && item.value("itemValue", json()) == four_k_preset);
    }
    if (!offers) {
        events.send(ui_event::Log{fmt::format("{}: no 4K from this camera; its zoom stays at its own size", input)});
        co_return;
    }
    // "overlay" merges these two keys into the settings, so the camera's device and other values
    // stay.
    json set = {{"inputName", input}, {"inputSettings", {{"use_preset", true}, {"preset", four_k_preset}}}, {"overlay", true}};
    auto written = co_await client->call("SetInputSettings", std::move(set));
    if (!written) {
        events.send(ui_event::Error{"PTZ camera to 4K: " + written.error().text()});
        co_return;
    }
    if (watch) {
        const auto start = Clock::now();
        // The new size shows up only some time after the setting. The elapsed time is cut to whole
        // seconds, so 3.9 s still counts as 3 and the wait lasts up to about four seconds.
        while (std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count() <= 3) {
            json transform = {{"sceneName", ptz_scene_of(watch->first)}, {"sceneItemId", watch->second}};
            auto reply = co_await client->call("GetSceneItemTransform", std::move(transform));
            // A failed request or a size that is still small leads to another try 100 ms later.
            // When the time runs out the job goes on all the same.
            if (reply && number_at(reply->value("sceneItemTransform", json::object()), "sourceWidth") >= 3800) break;
            co_await sleep_for(std::chrono::milliseconds(100));
        }
    }
    // Comes after the wait so that the looks are applied to the new source size if it arrived in
    // time. Both sides are done, whichever one was watched.
    for (const auto& shot : shots) {
        std::vector<std::uint8_t> sides{0, 1};
        co_await apply_look(std::move(sides), canvas, *client, shot, false);
    }
    events.send(ui_event::Log{fmt::format("{}: 4K for Korvane's zoom", input)});
}

// Puts a crop and a scale filter on the camera input, both switched off and set to the full
// picture, so that they would change nothing until given other values. Filters that exist are
// updated, not doubled.
asio::awaitable<void> live_move_job(ClientRef client, UiEventSender events, std::string input, std::uint8_t side,
                                    ItemId item) {
    // ptz_scene_of takes any number other than 0 as side B, so a side that doesn't exist has to
    // stop here.
    if (side > 1) co_return;
    json ask = {{"sceneName", ptz_scene_of(side)}, {"sceneItemId", item}};
    auto transform = co_await client->call("GetSceneItemTransform", std::move(ask));
    if (!transform) co_return;
    const auto t = transform->value("sceneItemTransform", json::object());
    std::uint32_t w = whole(number_at(t, "sourceWidth")), h = whole(number_at(t, "sourceHeight"));
    // Without a source size the filters would be set to 0 × 0.
    if (w == 0 || h == 0) co_return;
    auto listed = co_await filter_list(*client, input);
    // A list that can't be read counts as empty: no aim filter is assumed, and both filters are
    // treated as new.
    json filters = listed ? *listed : json::array();
    const bool aimed = has_filter(filters, stand_in_aim_filter);
    if (aimed) {
        if (auto* camera = ptz::stand_in()) {
            auto window = camera->view_rect(0, 0);
            w = window.width;
            h = window.height;
        }
    }
    const std::pair<const char*, const char*> kinds[] = {{live_move_crop, "crop_filter"}, {live_move_scale, "scale_filter"}};
    for (int i = 0; i < 2; ++i) {
        const auto [name, kind] = kinds[i];
        json settings = i == 0 ? json{{"relative", false}, {"left", 0}, {"top", 0}, {"cx", w}, {"cy", h}}
                               : json{{"resolution", fmt::format("{}x{}", w, h)}, {"sampling", "bicubic"}};
        std::string filter_name = name, filter_kind = kind;
        const bool exists = has_filter(filters, filter_name);
        auto written = co_await upsert_filter(std::move(settings), input, filter_name, filter_kind, *client, exists);
        // Stops at the first refusal, so the scale filter isn't added when the crop before it
        // failed.
        if (!written) {
            events.send(ui_event::Log{fmt::format("{}: live move filter: {}", input, written.error().text())});
            co_return;
        }
        // The crop has to come before the scale. They take places 0 and 1, or 1 and 2 when the aim
        // filter is there, which leaves place 0 to it.
        json index = {{"sourceName", input}, {"filterName", name}, {"filterIndex", aimed ? i + 1 : i}};
        co_await client->call("SetSourceFilterIndex", std::move(index));
        // Said for existing filters too, so one left on from before is off again when the job
        // ends.
        json off = {{"sourceName", input}, {"filterName", name}, {"filterEnabled", false}};
        co_await client->call("SetSourceFilterEnabled", std::move(off));
    }
}

namespace {

// Where OBS has no browser source the cover page runs in the page host: OBS's screen capture of
// its display, with the page's see-through parts painted a pure green that a chroma key in OBS
// takes out again. Its settings, or none (said) when the page can't be shown.
asio::awaitable<std::optional<json>> hosted_cover(ObsHandle& obs, UiEventSender events, std::string page,
                                                  std::uint32_t w, std::uint32_t h) {
    auto pages = obs.hosted_pages();
    // Runs on the blocking executor because loading may take up to ten seconds. Capturing by
    // reference works since the coroutine waits for the result, and its locals live until then.
    auto open = [&pages, &page, w, h]() -> korvane::Result<page_host::PageWindow> {
        auto opened = pages->host->open({move_cover_input, "Camera-move cover", "file://" + page, w, h});
        if (!opened) return opened;
        // The page's own document, once loaded, gets the green backdrop.
        auto keyed = pages->host->run_until_true(
            move_cover_input,
            "location.protocol==='file:'&&document.readyState==='complete'&&"
            "(document.documentElement.style.background='#00ff00',true)",
            std::chrono::seconds(10));
        // A page that doesn't finish loading in time counts as a failure, because without the
        // green backdrop the key would have nothing to take out.
        if (!keyed) return korvane::fail(keyed.error());
        return opened;
    };
    auto opened = co_await run_blocking(obs.runtime().blocking_executor(), open);
    // Two layers can fail: the outer one when the blocking call gave no result, the inner one when
    // the page host reported an error. Only the inner one has a text of its own.
    if (!opened || !*opened) {
        events.send(ui_event::Log{"camera-move cover: " + (opened ? opened->error() : std::string("the page host failed"))});
        co_return std::nullopt;
    }
    watch_hosted_pages(obs);
    co_return hosted_capture_settings(**opened);
}

// The green the hosted cover's see-through parts are painted, keyed out.
asio::awaitable<void> key_hosted_cover(obsws::Client& client) { co_await key_hosted_page(client, move_cover_input); }

}  // namespace

// Gives both show scenes an item of one shared cover input, stretched over the canvas and on top.
// `obs` is set only where the page host shows the page; null means OBS's own browser source. Each
// way out sends MoveCoverReady, so the receiver isn't left waiting.
asio::awaitable<void> move_cover_job(ClientRef client, UiEventSender events, std::string page, CanvasSize canvas,
                                     ObsHandle* obs) {
    auto [w, h] = move_cover_size(canvas);
    json settings = {{"is_local_file", true}, {"local_file", page}, {"width", w}, {"height", h},
                     {"fps_custom", false}, {"reroute_audio", false}, {"shutdown", false},
                     {"restart_when_active", false}};
    std::string kind = "browser_source";
    if (obs) {
        auto hosted = co_await hosted_cover(*obs, events, page, w, h);
        if (!hosted) {
            events.send(ui_event::MoveCoverReady{false});
            co_return;
        }
        settings = std::move(*hosted);
        kind = hosted_page_kind;
    } else {
        std::string vendor(plugin_vendor);
        // The reply isn't looked at: without the plugin the cover is still made, only without this
        // warm-up.
        co_await client->call_vendor(vendor, "warm_browser_engine");
    }
    json ask = {{"inputName", move_cover_input}};
    // Success of the request is the test for whether the input exists; the settings themselves
    // aren't used.
    bool input_exists = static_cast<bool>(co_await client->call("GetInputSettings", std::move(ask)));
    if (input_exists) {
        // An existing input is updated before the scenes are visited, so items already in place
        // show the current page and size.
        json update = {{"inputName", move_cover_input}, {"inputSettings", settings}, {"overlay", true}};
        co_await client->call("SetInputSettings", std::move(update));
    }
    bool ready = true, created = false;
    // The input is created with the first scene that needs it, and the other scene gets a further
    // item of the same input, since OBS refuses a second input of that name. If the first creation
    // fails, the second scene tries it again.
    for (std::uint8_t side : {0, 1}) {
        const auto scene = ptz_scene_of(side);
        std::optional<ItemId> item;
        json find = {{"sceneName", scene}, {"sourceName", move_cover_input}};
        if (auto found = co_await client->call("GetSceneItemId", std::move(find))) {
            // An id that isn't a whole number counts as not found, so an item is created below
            // instead.
            item = found->value("sceneItemId", json()).is_number_integer() ? std::optional<ItemId>((*found)["sceneItemId"].get<ItemId>()) : std::nullopt;
        }
        if (!item) {
            obsws::Reply<json> made;
            if (!input_exists && !created) {
                json create = {{"sceneName", scene}, {"inputName", move_cover_input}, {"inputKind", kind},
                               {"inputSettings", settings}, {"sceneItemEnabled", true}};
                made = co_await client->call("CreateInput", std::move(create));
                created = static_cast<bool>(made);
            } else {
                json create = {{"sceneName", scene}, {"sourceName", move_cover_input}, {"sceneItemEnabled", true}};
                made = co_await client->call("CreateSceneItem", std::move(create));
            }
            if (made && made->value("sceneItemId", json()).is_number_integer()) item = (*made)["sceneItemId"].get<ItemId>();
        }
        // One missing item makes the cover not ready, but the loop goes on and still prepares the
        // other scene.
        if (!item) {
            ready = false;
            continue;
        }
        // An item found from before may have been hidden, and one just created is already on, so
        // the request does no harm there.
        json show = {{"sceneName", scene}, {"sceneItemId", *item}, {"sceneItemEnabled", true}};
        co_await client->call("SetSceneItemEnabled", std::move(show));
        // The bounds stretch the page to the real canvas, whatever size it was limited to.
        // Alignment 5 is OBS's left (1) plus top (4), so position 0, 0 is the upper left corner.
        json place = {{"sceneName", scene},
                      {"sceneItemId", *item},
                      {"sceneItemTransform",
                       {{"positionX", 0}, {"positionY", 0}, {"alignment", 5}, {"boundsType", "OBS_BOUNDS_STRETCH"},
                        {"boundsAlignment", 0}, {"boundsWidth", canvas.width}, {"boundsHeight", canvas.height}}}};
        co_await client->call("SetSceneItemTransform", std::move(place));
        json list = {{"sceneName", scene}};
        if (auto listed = co_await client->call("GetSceneItemList", std::move(list))) {
            auto count = listed->value("sceneItems", json::array()).size();
            // Scene items count from the bottom, so the last index is the top: with 12 items it is
            // 11. An empty list gets 0, because 0 - 1 would wrap round in the unsigned count.
            json top = {{"sceneName", scene}, {"sceneItemId", *item}, {"sceneItemIndex", count == 0 ? 0 : count - 1}};
            co_await client->call("SetSceneItemIndex", std::move(top));
        }
    }
    // Only the hosted page has a green backdrop. The key belongs to the input, so one call serves
    // the items in both scenes.
    if (obs && ready) co_await key_hosted_cover(*client);
    events.send(ui_event::MoveCoverReady{ready});
}

// Lays a still picture over the camera's item in the Preview scene, in the same box. The order
// matters: the box is read first, the shot's earlier placeholder goes, the picture is written, and
// only then is the new input made, placed and raised. `serial` goes back unchanged in the event,
// so the receiver can tell which request it answers.
asio::awaitable<void> placeholder_job(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                      ShotId shot, std::uint64_t serial, ItemId camera_item,
                                      std::shared_ptr<const std::vector<std::uint8_t>> still, std::string label,
                                      bool preview_is_b, std::optional<std::filesystem::path> folder) {
    const auto name = ptz_placeholder_input(shot);
    const std::string scene(show_scene(preview_is_b));
    json ask = {{"sceneName", scene}, {"sceneItemId", camera_item}};
    auto transform = co_await client->call("GetSceneItemTransform", std::move(ask));
    // Nothing has been changed yet, so an earlier placeholder stays when the camera's box can't be
    // read.
    if (!transform) {
        events.send(ui_event::Log{fmt::format("PTZ placeholder: the camera's box wasn't found ({})", transform.error().text())});
        co_return;
    }
    const auto t = transform->value("sceneItemTransform", json::object());
    if (auto earlier = co_await items_of_input_in_show_scenes(*client, name))
        co_await remove_listed_items_and_input(*client, name, std::move(*earlier));

    const auto geometry = placeholder_geometry(t);
    ptz::PlaceholderRequest request{label, still, geometry.crop, shot, geometry.width, geometry.height};
    // Holds its own copies of request and folder, so it doesn't depend on this coroutine's locals
    // while it runs on the blocking executor.
    auto write = [request, folder] { return ptz::write_placeholder_picture(request, folder); };
    auto written = co_await run_blocking(blocking, write);
    if (!written || !*written) {
        events.send(ui_event::Log{"PTZ placeholder: its picture couldn't be written"});
        co_return;
    }
    json create = {{"sceneName", scene}, {"inputName", name}, {"inputKind", "image_source"},
                   {"inputSettings", {{"file", **written}, {"unload", false}}}, {"sceneItemEnabled", true}};
    auto created = co_await client->call("CreateInput", std::move(create));
    if (!created) {
        events.send(ui_event::Error{"PTZ placeholder: " + created.error().text()});
        co_return;
    }
    // none
    const ItemId item = created->value("sceneItemId", ItemId{0});
    // Position, rotation, alignment and bounds type are copied from the camera's item. Scale and
    // crop aren't: the crop went into the picture's request, so it is 0 here, and the scale was
    // worked out for the picture's own size.
    json place = {{"sceneName", scene},
                  {"sceneItemId", item},
                  {"sceneItemTransform",
                   {{"positionX", t.value("positionX", 0.0)}, {"positionY", t.value("positionY", 0.0)},
                    {"rotation", t.value("rotation", 0.0)}, {"alignment", t.value("alignment", 5)},
                    {"boundsType", t.value("boundsType", std::string("OBS_BOUNDS_NONE"))},
                    {"boundsAlignment", t.value("boundsAlignment", 0)}, {"scaleX", geometry.scale_x},
                    {"scaleY", geometry.scale_y}, {"cropLeft", 0}, {"cropRight", 0}, {"cropTop", 0}, {"cropBottom", 0}}}};
    // OBS reports 0 × 0 bounds for an item without bounds but refuses bounds below 1 pixel.
    for (const char* key : {"boundsWidth", "boundsHeight"})
        if (number_at(t, key) >= 1) place["sceneItemTransform"][key] = number_at(t, key);
    co_await client->call("SetSceneItemTransform", std::move(place));
    json index_of = {{"sceneName", scene}, {"sceneItemId", camera_item}};
    if (auto index = co_await client->call("GetSceneItemIndex", std::move(index_of))) {
        // One place above the camera covers it and nothing that was already higher: a camera at
        // index 3 puts the picture at 4. If the index can't be read, the picture stays where OBS
        // put it.
        json above = {{"sceneName", scene}, {"sceneItemId", item},
                      {"sceneItemIndex", index->value("sceneItemIndex", 0) + 1}};
        co_await client->call("SetSceneItemIndex", std::move(above));
    }
    events.send(ui_event::PtzPlaceholderPlaced{shot, serial, item});
}

// Looks the items up by the shot's input name, so no item id is needed. If that lookup fails the
// job ends without a message; only a failed removal is reported.
asio::awaitable<void> remove_placeholders_job(ClientRef client, UiEventSender events, ShotId shot) {
    const auto name = ptz_placeholder_input(shot);
    auto items = co_await items_of_input_in_show_scenes(*client, name);
    if (!items) co_return;
    auto removed = co_await remove_listed_items_and_input(*client, name, std::move(*items));
    if (!removed) events.send(ui_event::Error{"remove PTZ placeholder: " + removed.error().text()});
}

namespace {

// Ties the job to the client connected now, not to one that might be in the slot when its turn
// comes. The entry holds copies of client, events and body. Without a client the request is
// dropped and no event says so.
void queue(ObsHandle& obs, std::function<asio::awaitable<void>(ClientRef, UiEventSender)> body) {
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[client, events = obs.events(), body] { return body(client, events); }, obs.options().scene_job_limit});
}

}  // namespace

// The canvas size is read here, at the call, so the job works with that size even if it has to
// wait in the queue.
void ptz_camera_to_4k(ObsHandle& obs, std::string input, std::vector<ObsShot> shots) {
    auto canvas = obs.canvas_size();
    queue(obs, [=](ClientRef c, UiEventSender e) { return camera_to_4k_job(c, e, input, shots, canvas); });
}

void live_move(ObsHandle& obs, std::string input, std::uint8_t side, ItemId item) {
    queue(obs, [=](ClientRef c, UiEventSender e) { return live_move_job(c, e, input, side, item); });
}

void place_move_cover(ObsHandle& obs, std::string page) {
    auto canvas = obs.canvas_size();
    // The job gets a plain pointer to the handle, so the handle has to outlive the queued job.
    // Null chooses the browser source in move_cover_job.
    ObsHandle* hosted = pages_hosted_here(obs.input_kinds()) ? &obs : nullptr;
    queue(obs, [=](ClientRef c, UiEventSender e) { return move_cover_job(c, e, page, canvas, hosted); });
}

// Not queued, so the sweep doesn't wait behind scene jobs. The hosted page and OBS's client are
// both told; without a client neither is.
void emit_stinger_event(ObsHandle& obs, bool in) {
    auto client = obs.client();
    if (!client) return;
    send_hosted_page_event(obs, "korvane-stinger", {{"cmd", in ? "in" : "out"}});
    obs.runtime().spawn("light sweep", [client, in] { return emit_stinger_command(client, in); });
}

void place_ptz_placeholder(ObsHandle& obs, ShotId shot, std::uint64_t serial, ItemId camera_item,
                           std::shared_ptr<const std::vector<std::uint8_t>> still, std::string label) {
    // Taken together with the Preview side below. The job may start later, and the stamp lets it
    // give up then instead of placing the picture by a side that no longer holds.
    auto stamp = obs.stamp_program_side();
    const bool preview_is_b = !obs.program_is_b();
    auto blocking = obs.runtime().blocking_executor();
    // This lambda is a coroutine itself and reads its captures from the closure, so the closure
    // has to live until the job ends. The other callers' lambdas only pass copies on to a job
    // function.
    queue(obs, [=](ClientRef c, UiEventSender e) -> asio::awaitable<void> {
        if (stamp.dropped(e)) co_return;
        co_await placeholder_job(c, e, blocking, shot, serial, camera_item, still, label, preview_is_b);
    });
}

// Needs no side stamp: the job looks for the input in the show scenes on both sides when it runs.
void remove_ptz_placeholders(ObsHandle& obs, ShotId shot) {
    queue(obs, [=](ClientRef c, UiEventSender e) { return remove_placeholders_job(c, e, shot); });
}

}  // namespace obs
