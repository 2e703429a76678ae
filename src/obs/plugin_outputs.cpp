/*
 * Drives the plugin's extra outputs, builds the upright twin scenes and sets up separate
 * recordings. Starts and scene builds go through the scene-job queue with a time limit, while
 * status reads, stops and recording setup run as one-shot jobs. A scene build reuses the items
 * already in the scene, creates the lacking ones hidden, places and shows them, and then removes
 * leftovers and sets the order. Input creation is guarded by a lock belonging to the connection.
 * Results come back as events, and most cleanup requests ignore their answers.
 */
#include "obs/plugin_outputs.h"
#include "obs/iso_commands.h"
#include "obs/portrait_scenes.h"
#include "obs/session_setup.h"
#include "obs/shots/inputs.h"
#include <algorithm>
#include <cmath>
#include <utility>

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/one_shot.h"
#include "obs/scene_job.h"
#include "obsws/client.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

// Gives no error only when the request arrived and the reply is ok. Delivery is judged first,
// because the reply is an empty value when the request failed. The hint differs for
// "start_site_out": there the text suggests an update rather than a missing plugin.
std::optional<std::string> output_start_error(std::string_view request, const std::optional<std::string>& undelivered,
                                              const json& reply) {
    if (undelivered) {
        const char* hint = request == "start_site_out" ? "it may need updating" : "is it installed?";
        return fmt::format("the Companion Plugin couldn't be asked ({}); {}", *undelivered, hint);
    }
    if (reply_ok(reply)) return std::nullopt;
    return text_field(reply, "error").value_or("the Companion Plugin didn't say why");
}

// Reads leniently, so fields the plugin leaves out become false, 0 or empty. "known" is the
// exception: without it the output counts as known, and only an explicit false says otherwise.
ui_event::OutputStatus read_output_status(std::string id, const json& reply) {
    ui_event::OutputStatus status;
    status.name = std::move(id);
    status.known = bool_field(reply, "known").value_or(true);
    status.active = bool_field(reply, "active").value_or(false);
    status.reconnecting = bool_field(reply, "reconnecting").value_or(false);
    status.frames = whole_field(reply, "frames").value_or(0);
    status.dropped = whole_field(reply, "dropped").value_or(0);
    status.bytes = whole_field(reply, "bytes").value_or(0);
    status.last_error = text_field(reply, "last_error").value_or("");
    return status;
}

namespace {

// One start request on the scene-job queue, always answered by PluginOutputStarted.
void queue_output_start(ObsHandle& handle, std::string request, std::string id, json data) {
    // Without a connection nothing is queued and no event is sent, so a caller can't count on
    // PluginOutputStarted in that case.
    auto client = handle.client();
    if (!client) return;
    auto events = handle.events();
    handle.queue_scene_job({[client, events, request = std::move(request), id = std::move(id),
                             data = std::move(data)]() mutable -> asio::awaitable<void> {
                                auto reply = co_await client->call_vendor(std::string(plugin_vendor), request, std::move(data));
                                std::optional<std::string> undelivered;
                                if (!reply) undelivered = reply.error().text();
                                // A failed request passes an empty reply, which output_start_error
                                // doesn't look at because the delivery error is set.
                                auto error = output_start_error(request, undelivered, reply ? *reply : json());
                                events.send(ui_event::PluginOutputStarted{std::move(id), std::move(error)});
                            },
                            handle.options().scene_job_limit});
}

}  // namespace

void ObsHandle::start_portrait_output(std::string id, std::string server, std::string key,
                                      std::optional<std::string> scene, std::uint32_t width, std::uint32_t height,
                                      std::uint32_t bitrate) {
    // The id is copied here, not moved, since it is needed again below to label the result event.
    json data = {{"id", id},          {"server", std::move(server)}, {"key", std::move(key)},
                 {"bitrate", bitrate}, {"width", width},              {"height", height}};
    // One of the two keys is sent: a fixed scene, or following whatever is on Program.
    if (scene) data["scene"] = std::move(*scene);
    else data["follow_program"] = true;
    queue_output_start(*this, "start_portrait_out", std::move(id), std::move(data));
}

// The single-destination form: it uses the fixed id "portrait" at 1080x1920 and names no scene, so
// the output follows Program. Stopping it or reading its status takes that same id.
void ObsHandle::start_portrait_stream(std::string server, std::string key, std::uint32_t bitrate) {
    start_portrait_output("portrait", std::move(server), std::move(key), std::nullopt, 1080, 1920, bitrate);
}

// Sends no size, bitrate or scene, unlike the portrait start; the share, server and key are all
// that goes with the id.
void ObsHandle::start_site_output(std::string id, std::string share, std::string server, std::string key) {
    json data = {{"id", id}, {"share", std::move(share)}, {"server", std::move(server)}, {"key", std::move(key)}};
    queue_output_start(*this, "start_site_out", std::move(id), std::move(data));
}

void ObsHandle::read_portrait_out_status(std::string id) {
    one_shot(*this, "portrait output status", NotConnected::Silent,
             [id = std::move(id)](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 json data = {{"id", id}};
                 auto reply = co_await client->call_vendor(std::string(plugin_vendor), "portrait_out_status",
                                                           std::move(data));
                 // A failed request sends no status at all, so silence must not be read as a
                 // stopped output.
                 if (!reply) co_return;
                 events.send(read_output_status(id, *reply));
             });
}

void ObsHandle::stop_portrait_output(std::string id) {
    one_shot(*this, "stop portrait output", NotConnected::Silent,
             [id = std::move(id)](ClientRef client, UiEventSender) -> asio::awaitable<void> {
                 json data = {{"id", id}};
                 co_await client->call_vendor(std::string(plugin_vendor), "stop_portrait_out", std::move(data));
             });
}

// Writes the same text to the clock input of each test side, one after the other. A refused write
// is ignored and the loop goes on to the next side.
void ObsHandle::set_test_clock_text(std::string text) {
    auto client = this->client();
    if (!client) return;
    runtime_->spawn("test clock", [client, text = std::move(text)]() -> asio::awaitable<void> {
        for (auto side : destination_test_sides) {
            // "overlay" lays the text over the input's present settings, so font, colour and the
            // rest stay as they are.
            json data = {{"inputName", fmt::format("Korvane test {} {}", side, "clock")},
                         {"inputSettings", {{"text", text}}},
                         {"overlay", true}};
            co_await client->call("SetInputSettings", std::move(data));
        }
    });
}

// Takes a destination test apart in a fixed order: outputs stop first, then each scene loses its
// items, its inputs if asked, and finally itself. A failed step doesn't stop the ones after it,
// except for the scene list, without which no scene is touched.
void ObsHandle::end_test_output(std::vector<std::string> outputs, std::vector<std::string> scenes, bool remove_inputs) {
    one_shot(*this, "end destination test", NotConnected::Silent,
             [outputs = std::move(outputs), scenes = std::move(scenes), remove_inputs](
                 ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 for (const auto& id : outputs) {
                     json stop = {{"id", id}};
                     co_await client->call_vendor(std::string(plugin_vendor), "stop_portrait_out", std::move(stop));
                 }
                 // Read once for all scenes, after the outputs were asked to stop.
                 auto list = co_await client->call("GetSceneList");
                 if (!list) co_return;
                 // Lets the loop pass over scenes OBS doesn't have, so a second cleanup logs no
                 // failures for scenes that are already gone.
                 auto have = [&](const std::string& name) {
                     auto found = list->find("scenes");
                     if (found == list->end() || !found->is_array()) return false;
                     for (const auto& scene : *found)
                         if (text_field(scene, "sceneName") == name) return true;
                     return false;
                 };
                 for (const auto& scene : scenes) {
                     if (!have(scene)) continue;
                     // Ids and source names are collected before anything is removed, because the
                     // names are needed for the inputs once the items are gone. A failed list
                     // leaves this empty and the scene is still removed.
                     std::vector<std::pair<ItemId, std::string>> items;
                     json which = {{"sceneName", scene}};
                     if (auto reply = co_await client->call("GetSceneItemList", std::move(which))) {
                         if (auto found = reply->find("sceneItems"); found != reply->end() && found->is_array())
                             for (const auto& item : *found)
                                 if (auto id = whole_field(item, "sceneItemId"))
                                     items.emplace_back(*id, text_field(item, "sourceName").value_or(""));
                     }
                     for (const auto& item : items) {
                         json remove = {{"sceneName", scene}, {"sceneItemId", item.first}};
                         co_await client->call("RemoveSceneItem", std::move(remove));
                     }
                     // Removing an input takes it out of every scene in OBS, not just this one, so
                     // callers should ask for it only when the inputs belong to the test alone.
                     if (remove_inputs)
                         for (const auto& item : items) {
                             json input = {{"inputName", item.second}};
                             co_await client->call("RemoveInput", std::move(input));
                         }
                     json scene_data = {{"sceneName", scene}};
                     auto removed = co_await client->call("RemoveScene", std::move(scene_data));
                     if (removed) events.send(ui_event::Log{fmt::format("Took \"{}\" out of OBS: nothing needs it now.", scene)});
                     else events.send(ui_event::Log{fmt::format("Couldn't take \"{}\" out of OBS: {}", scene, removed.error().text())});
                 }
             });
}

// ---- the portrait twins of the show scenes (obs/portrait_scenes.h) ----

namespace {

constexpr int top_left = 5;
// Enlarging by more than 2 percent marks an item for the sharper scaling filter; 1.01 doesn't,
// 1.03 does.
constexpr double sharper_above = 1.02;
// How far the frame's aspect may differ from the visible part's and still be filled by stretching.
constexpr double same_shape_within = 0.02;
constexpr auto portrait_job_limit = std::chrono::seconds(15);

// Holds a fraction between 0 and 1, so a visible part can't reach outside the source and make a
// crop negative.
double unit_fraction(float value) { return std::clamp(static_cast<double>(value), 0.0, 1.0); }

// Source pixels, halves away from zero, never below 0.
double crop_pixels(double value) { return std::max(0.0, std::round(value)); }

// An item present in the portrait scene that no plan entry has taken yet. What is left of these at
// the end of a build gets removed.
struct Unclaimed {
    std::int64_t id = 0;
    std::string source;
};

// The page is drawn at the full 1080x1920 and neither shuts down while hidden nor reloads when it
// becomes active, so it keeps its state across scene changes.
json page_settings(const std::string& page) {
    return {{"is_local_file", true}, {"local_file", page},        {"width", 1080},
            {"height", 1920},        {"fps_custom", false},       {"reroute_audio", false},
            {"shutdown", false},     {"restart_when_active", false}};
}

// Creates the input in the portrait scene (hidden) and answers its new item, or brings an input
// that exists to its settings. Failures leave things as they are: the placing step finds out.
asio::awaitable<std::optional<std::int64_t>> ensure_portrait_input(obsws::Client& client, const std::string& scene,
                                                                   const std::string& name, const std::string& kind,
                                                                   json settings, bool page) {
    // Held until this coroutine returns. Looking up the name and creating the input must be one
    // step, or two jobs could both find it missing and both try to create it.
    auto guard = co_await connection_locks(client).input_creation.lock();
    auto existing = co_await existing_input_names(client);
    if (existing.contains(name)) {
        // For pages, an input that already holds the wanted file is left alone. Only the file is
        // compared, so a change to the other page settings doesn't reach an existing input this
        // way.
        if (page) {
            json ask = {{"inputName", name}};
            auto now = co_await client.call("GetInputSettings", std::move(ask));
            if (now) {
                const auto& held = now->value("inputSettings", json::object());
                if (held.contains("local_file") && held["local_file"].is_string() &&
                    held["local_file"].get<std::string>() == settings["local_file"].get<std::string>())
                    co_return std::nullopt;
            }
        }
        json update = {{"inputName", name}, {"inputSettings", std::move(settings)}, {"overlay", true}};
        co_await client.call("SetInputSettings", std::move(update));
        // No id here even though the input exists: it may or may not have an item in this scene,
        // which the caller finds out from its own list.
        co_return std::nullopt;
    }
    // Created disabled, so it can't show at its default place and size before the build has given
    // it a transform.
    json create = {{"sceneName", scene},
                   {"inputName", name},
                   {"inputKind", kind},
                   {"inputSettings", std::move(settings)},
                   {"sceneItemEnabled", false}};
    auto made = co_await client.call("CreateInput", std::move(create));
    if (!made) co_return std::nullopt;
    if (auto id = whole_field(*made, "sceneItemId")) co_return *id;
    co_return std::nullopt;
}

asio::awaitable<obsws::Reply<json>> scene_items(obsws::Client& client, const std::string& scene) {
    json ask = {{"sceneName", scene}};
    co_return co_await client.call("GetSceneItemList", std::move(ask));
}

// Without a failure pointer a refusal is dropped, which suits hiding; the build passes one when it
// shows an item.
asio::awaitable<void> set_portrait_item_enabled(obsws::Client& client, const std::string& scene, std::int64_t id, bool enabled,
                                  std::optional<obsws::Error>* failure = nullptr) {
    json ask = {{"sceneName", scene}, {"sceneItemId", id}, {"sceneItemEnabled", enabled}};
    auto done = co_await client.call("SetSceneItemEnabled", std::move(ask));
    if (!done && failure) *failure = done.error();
}

// Ids 3 and 12 become "3,12"; no ids give an empty text.
std::string decimal_list(const std::vector<std::int64_t>& ids) {
    std::string out;
    for (auto id : ids) {
        if (!out.empty()) out += ',';
        out += std::to_string(id);
    }
    return out;
}

}  // namespace

// The name is how a build finds its scene again, so changing it would leave scenes built under the
// old name behind.
std::string portrait_scene(bool side) { return side ? "Korvane B · Portrait" : "Korvane A · Portrait"; }

// Maps the visible part of a source onto the item's frame, by crops in source pixels plus either
// stretch bounds or one uniform scale. For a 1920x1080 source with the fractions 0.25, 0, 0.75, 1
// the visible part is 960x1080, and 480 pixels are cropped left and right. In a 1080x1215 frame
// the shapes match, so it is stretched to fit, and the enlargement of 1.125 marks it as sharper.
PortraitPlacing place_portrait_item(const PortraitPlanItem& item, double sw, double sh) {
    const auto [x, y, w, h] = item.frame_rect;
    const double l = unit_fraction(item.visible_part[0]), t = unit_fraction(item.visible_part[1]);
    const double r = unit_fraction(item.visible_part[2]), b = unit_fraction(item.visible_part[3]);
    const double vw = (r - l) * sw, vh = (b - t) * sh;
    PortraitPlacing out;
    bool stretch = false;
    double scale = 1.0;
    // A picture from a file fills its frame whatever its shape, and is never marked for the
    // sharper filter.
    if (item.image_file) {
        stretch = true;
    } else if (vw < 1 || vh < 1) {
        // A visible part under one pixel counts as one pixel wide, which avoids dividing by zero.
        scale = w / std::max(vw, 1.0);
    } else {
        // The larger of the two enlargements decides, so an item stretched mostly in one direction
        // is still marked.
        const double m = std::max(w / vw, h / vh);
        out.sharper = m > sharper_above;
        // When shapes differ, the width alone sets the scale: 960x1080 in a 540x960 frame gives
        // 540 / 960 = 0.5625 and a height of 607.5, not 960.
        if (w >= 1 && h >= 1 && std::abs((static_cast<double>(w) / h) / (vw / vh) - 1.0) < same_shape_within)
            stretch = true;
        else
            scale = w / std::max(vw, 1.0);
    }
    json transform = {{"positionX", x},
                      {"positionY", y},
                      {"alignment", top_left},
                      {"scaleX", scale},
                      {"scaleY", scale},
                      {"boundsType", stretch ? "OBS_BOUNDS_STRETCH" : "OBS_BOUNDS_NONE"},
                      {"boundsAlignment", top_left},
                      {"cropLeft", crop_pixels(l * sw)},
                      {"cropRight", crop_pixels((1 - r) * sw)},
                      {"cropTop", crop_pixels(t * sh)},
                      {"cropBottom", crop_pixels((1 - b) * sh)}};
    // The bounds' size is sent only when bounds are in use.
    if (stretch) {
        transform["boundsWidth"] = w;
        transform["boundsHeight"] = h;
    }
    out.transform = std::move(transform);
    return out;
}

// Brings one side's portrait scene in line with the plan. The answer is true when some item
// couldn't be created or had no size yet, so the build is worth repeating; an error means a
// request failed that the build can't go on without. Running it again on a finished scene reuses
// the items by source name.
asio::awaitable<obsws::Reply<bool>> build_portrait_scenes(obsws::Client& client, PortraitPlan plan, bool side) {
    const std::string scene = portrait_scene(side);
    auto listed = co_await scene_items(client, scene);
    // Any failure to list is taken as a missing scene; if creating it fails too, that error is the
    // one returned.
    if (!listed) {
        auto made = co_await create_scene(client, scene);
        if (!made) co_return obsws::failed(made.error());
        listed = co_await scene_items(client, scene);
        if (!listed) co_return obsws::failed(listed.error());
    }
    // Starts as everything now in the scene. Each plan entry takes one item out, so a source
    // planned twice gets two separate items.
    std::vector<Unclaimed> unclaimed;
    for (const auto& item : listed->value("sceneItems", json::array()))
        unclaimed.push_back({item.value("sceneItemId", std::int64_t{0}), item.value("sourceName", std::string())});
    std::vector<std::int64_t> kept, sharper;
    bool retry = false;

    for (const auto& entry : plan) {
        if (entry.image_file) {
            json settings = {{"file", *entry.image_file}};
            auto made = co_await ensure_portrait_input(client, scene, entry.source, "image_source",
                                                       std::move(settings), false);
            // A new input comes with its item, which joins the list so the search below claims it
            // instead of creating a second one.
            if (made) unclaimed.push_back({*made, entry.source});
        }
        if (entry.page_file) {
            json settings = page_settings(*entry.page_file);
            auto made = co_await ensure_portrait_input(client, scene, entry.source, "browser_source",
                                                       std::move(settings), true);
            if (made) unclaimed.push_back({*made, entry.source});
        }
        std::int64_t id = 0;
        auto claimed = std::find_if(unclaimed.begin(), unclaimed.end(),
                                    [&](const Unclaimed& u) { return u.source == entry.source; });
        if (claimed != unclaimed.end()) {
            id = claimed->id;
            unclaimed.erase(claimed);
        } else {
            // Reached when the source has no free item here. It is created hidden for the same
            // reason as new inputs.
            json ask = {{"sceneName", scene}, {"sourceName", entry.source}, {"sceneItemEnabled", false}};
            auto made = co_await client.call("CreateSceneItem", std::move(ask));
            auto made_id = made ? whole_field(*made, "sceneItemId") : std::nullopt;
            if (!made_id) {
                // The source may not exist in OBS yet; the entry is passed over and the rest of
                // the plan still gets built.
                retry = true;
                continue;
            }
            id = *made_id;
        }
        // Noted before the size is known, so an item that has to wait still gets its position in
        // the stacking order.
        kept.push_back(id);

        json ask = {{"sceneName", scene}, {"sceneItemId", id}};
        auto now = co_await client.call("GetSceneItemTransform", std::move(ask));
        const json held = now ? now->value("sceneItemTransform", json::object()) : json::object();
        const double sw = number_field(held, "sourceWidth").value_or(0);
        const double sh = number_field(held, "sourceHeight").value_or(0);
        // A source without a size can't be cropped or scaled. Its item is hidden, so an older
        // transform doesn't stay on show, and the caller is told to try again.
        if (!now || !(sw > 0) || !(sh > 0)) {
            retry = true;
            co_await set_portrait_item_enabled(client, scene, id, false);
            continue;
        }
        auto placing = place_portrait_item(entry, sw, sh);
        if (placing.sharper) sharper.push_back(id);
        json place = {{"sceneName", scene}, {"sceneItemId", id}, {"sceneItemTransform", std::move(placing.transform)}};
        // The transform goes first and the item is shown after it, so a new item first appears in
        // its proper place.
        auto placed = co_await client.call("SetSceneItemTransform", std::move(place));
        // Leaves at once: leftovers, order and filters are not touched in a build that ends here.
        if (!placed) co_return obsws::failed(placed.error());
        std::optional<obsws::Error> refused;
        co_await set_portrait_item_enabled(client, scene, id, true, &refused);
        if (refused) co_return obsws::failed(*refused);
    }

    // What no entry claimed is no longer in the plan. This runs after the loop because until then
    // a later entry could still need the item.
    for (const auto& item : unclaimed) {
        json ask = {{"sceneName", scene}, {"sceneItemId", item.id}};
        co_await client.call("RemoveSceneItem", std::move(ask));
    }
    // Plan order becomes stacking order, with the first entry at index 0, the bottom. Leftovers
    // are gone by now, so they can't sit between the kept items.
    for (std::size_t index = 0; index < kept.size(); ++index) {
        json ask = {{"sceneName", scene}, {"sceneItemId", kept[index]}, {"sceneItemIndex", index}};
        co_await client.call("SetSceneItemIndex", std::move(ask));
    }
    // The list is sent even when empty. The answer is ignored, so a build succeeds without the
    // plugin.
    json filters = {{"scene", scene}, {"lanczos", decimal_list(sharper)}};
    co_await client.call_vendor(std::string(plugin_vendor), "set_scale_filters", std::move(filters));
    co_return retry;
}

// Queues one build and answers with PortraitScenesSynced, which carries the caller's build number
// back so it can tell which plan the answer belongs to. Without a connection nothing is queued or
// sent.
void sync_portrait_scenes(ObsHandle& handle, bool side, PortraitPlan plan, std::uint64_t build) {
    auto client = handle.client();
    if (!client) return;
    auto events = handle.events();
    handle.queue_scene_job({[client, events, side, build, plan = std::move(plan)]() -> asio::awaitable<void> {
                                auto built = co_await build_portrait_scenes(*client, plan, side);
                                if (!built) {
                                    events.send(ui_event::Log{
                                        fmt::format("{}: {}", portrait_scene(side), built.error().text())});
                                    // A failed build asks for a retry too, after its reason was
                                    // logged.
                                    events.send(ui_event::PortraitScenesSynced{side, true, build});
                                    co_return;
                                }
                                events.send(ui_event::PortraitScenesSynced{side, *built, build});
                            },
                            portrait_job_limit});
}

// ---- separate (ISO) recordings (obs/iso_commands.h) ----

namespace {

// Joins both kinds of failure, not delivered and refused, into one optional text; none means the
// plugin said ok.
asio::awaitable<std::optional<std::string>> ask_plugin(obsws::Client& client, std::string type, json data) {
    auto reply = co_await client.call_vendor(std::string(plugin_vendor), std::move(type), std::move(data));
    std::optional<std::string> undelivered;
    if (!reply) undelivered = reply.error().text();
    co_return plugin_answer_failure(undelivered, reply ? *reply : json::object());
}

}  // namespace

// The optional settings are left out rather than sent as null or false, so the plugin sees them
// only when they are set.
json arm_iso_request(const IsoEntry& entry) {
    json data = {{"id", entry.id}, {"source", entry.source}, {"name", entry.name}, {"track", entry.track}};
    if (entry.max_height) data["max_height"] = *entry.max_height;
    if (entry.smaller) data["smaller"] = true;
    return data;
}

// Two entries read like "Cam 1 (track 2), Cam 2 (track 3)". The caller uses it for a list that
// isn't empty.
std::string armed_log_text(const std::vector<IsoEntry>& entries) {
    std::string list;
    for (const auto& entry : entries) {
        if (!list.empty()) list += ", ";
        list += fmt::format("{} (track {})", entry.name, entry.track);
    }
    return fmt::format("Separate files with each recording: {}.", list);
}

std::optional<std::string> plugin_answer_failure(const std::optional<std::string>& undelivered, const json& reply) {
    if (undelivered) return fmt::format("the Companion Plugin couldn't be asked ({})", *undelivered);
    // Stricter than the mix request: here a reply without "ok" counts as a failure, and only an
    // explicit true passes.
    if (bool_field(reply, "ok") == true) return std::nullopt;
    if (auto said = reply.find("error"); said != reply.end() && said->is_string()) return said->get<std::string>();
    return "the Companion Plugin didn't say why";
}

// Works in two stages. The track assignments are sent first, whatever the plugin's state; then, if
// entries were given, the plugin's old set is cleared and the new one armed. No entries leaves the
// plugin untouched, while an empty list clears it.
void set_iso_recording(ObsHandle& handle, std::vector<TrackAssignment> tracks, std::optional<std::vector<IsoEntry>> entries,
                       std::vector<std::string> names, bool separate_files_on) {
    one_shot(handle, "separate files", NotConnected::Silent,
             [tracks = std::move(tracks), entries = std::move(entries), names = std::move(names),
              separate_files_on](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 for (const auto& track : tracks) {
                     json on = json::object();
                     // Bit 0 of the mask is track "1" and bit 5 is track "6": a mask of 5 turns on
                     // tracks 1 and 3 and turns the other four off.
                     for (int bit = 0; bit < 6; ++bit) on[std::to_string(bit + 1)] = ((track.mask >> bit) & 1) != 0;
                     json ask = {{"inputName", track.input}, {"inputAudioTracks", std::move(on)}};
                     co_await client->call("SetInputAudioTracks", std::move(ask));
                 }
                 if (!entries) co_return;
                 // Clearing comes first, so entries from an earlier setup don't stay armed beside
                 // the new ones. If it fails, the loop below arms nothing.
                 auto failure = co_await ask_plugin(*client, "disarm_isos", nullptr);
                 for (const auto& entry : *entries) {
                     // The first failure ends the arming and is the one reported.
                     if (failure) break;
                     failure = co_await ask_plugin(*client, "arm_iso", arm_iso_request(entry));
                 }
                 if (failure) {
                     events.send(ui_event::Error{fmt::format("Separate files: not set up, {}.", *failure)});
                     co_return;
                 }
                 if (!names.empty()) {
                     auto status = co_await client->call("GetRecordStatus");
                     // Stays empty when the record status can't be read, which differs from 0, the
                     // value for a missing or negative duration.
                     std::optional<std::uint64_t> elapsed;
                     if (status)
                         elapsed = static_cast<std::uint64_t>(
                             std::max<std::int64_t>(whole_field(*status, "outputDuration").value_or(0), 0));
                     events.send(ui_event::IsoResult{names, elapsed});
                 }
                 if (!entries->empty())
                     events.send(ui_event::Log{armed_log_text(*entries)});
                 else
                     events.send(ui_event::Log{separate_files_on ? "Separate files: on, none yet: no camera on Program."
                                                                 : "Separate files: off."});
             });
}

// Stops the files being written and then disarms, so the next recording doesn't start them again.
// Both answers are ignored, and the second request is sent even if the first fails.
void stop_iso_recording(ObsHandle& handle) {
    one_shot(handle, "stop separate files", NotConnected::Silent,
             [](ClientRef client, UiEventSender) -> asio::awaitable<void> {
                 co_await client->call_vendor(std::string(plugin_vendor), "stop_iso");
                 co_await client->call_vendor(std::string(plugin_vendor), "disarm_isos");
             });
}

}  // namespace obs
