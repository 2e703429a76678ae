#include "obs/plugin_outputs.h"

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

std::optional<std::string> output_start_error(std::string_view request, const std::optional<std::string>& undelivered,
                                              const json& reply) {
    if (undelivered) {
        const char* hint = request == "start_site_out" ? "it may need updating" : "is it installed?";
        return fmt::format("the Companion Plugin couldn't be asked ({}); {}", *undelivered, hint);
    }
    if (reply_ok(reply)) return std::nullopt;
    return text_field(reply, "error").value_or("the Companion Plugin didn't say why");
}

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
    auto client = handle.client();
    if (!client) return;
    auto events = handle.events();
    handle.queue_scene_job({[client, events, request = std::move(request), id = std::move(id),
                             data = std::move(data)]() mutable -> asio::awaitable<void> {
                                auto reply = co_await client->call_vendor(std::string(plugin_vendor), request, std::move(data));
                                std::optional<std::string> undelivered;
                                if (!reply) undelivered = reply.error().text();
                                auto error = output_start_error(request, undelivered, reply ? *reply : json());
                                events.send(ui_event::PluginOutputStarted{std::move(id), std::move(error)});
                            },
                            handle.options().scene_job_limit});
}

}  // namespace

void ObsHandle::start_portrait_output(std::string id, std::string server, std::string key,
                                      std::optional<std::string> scene, std::uint32_t width, std::uint32_t height,
                                      std::uint32_t bitrate) {
    json data = {{"id", id},          {"server", std::move(server)}, {"key", std::move(key)},
                 {"bitrate", bitrate}, {"width", width},              {"height", height}};
    if (scene) data["scene"] = std::move(*scene);
    else data["follow_program"] = true;
    queue_output_start(*this, "start_portrait_out", std::move(id), std::move(data));
}

void ObsHandle::start_portrait_stream(std::string server, std::string key, std::uint32_t bitrate) {
    start_portrait_output("portrait", std::move(server), std::move(key), std::nullopt, 1080, 1920, bitrate);
}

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

namespace {

// Creates the input in the scene, or gives an existing one the settings; placed at (x, y).
asio::awaitable<void> test_card_input(obsws::Client& client, const std::string& scene, const std::string& name,
                                      const std::string& kind, json settings, double x, double y) {
    json create = {{"sceneName", scene}, {"inputName", name}, {"inputKind", kind}, {"inputSettings", settings}};
    auto made = co_await client.call("CreateInput", std::move(create));
    std::optional<ItemId> item;
    if (made) item = whole_field(*made, "sceneItemId");
    if (!made && made.error().is_status(obsws::status::resource_already_exists)) {
        json update = {{"inputName", name}, {"inputSettings", std::move(settings)}, {"overlay", true}};
        co_await client.call("SetInputSettings", std::move(update));
        json find = {{"sceneName", scene}, {"sourceName", name}};
        if (auto found = co_await client.call("GetSceneItemId", std::move(find))) item = whole_field(*found, "sceneItemId");
    }
    if (!item) co_return;
    json place = {{"sceneName", scene}, {"sceneItemId", *item}, {"sceneItemTransform", {{"positionX", x}, {"positionY", y}}}};
    co_await client.call("SetSceneItemTransform", std::move(place));
}

}  // namespace

void ObsHandle::build_test_card(std::string show_name) {
    auto client = this->client();
    if (!client) return;
    auto events = this->events();
    queue_scene_job({[client, events, show_name = std::move(show_name)]() -> asio::awaitable<void> {
                         json ask = {{"unversioned", false}};
                         auto kinds = co_await client->call("GetInputKindList", std::move(ask));
                         auto offers = [&](std::string_view kind) {
                             if (!kinds) return false;
                             for (const auto& k : kinds->value("inputKinds", json::array()))
                                 if (k.is_string() && k.get<std::string>() == kind) return true;
                             return false;
                         };
                         if (!offers("text_ft2_source_v2") || !offers("color_source_v3")) {
                             events.send(ui_event::Error{"The test card needs OBS's text and color sources."});
                             co_return;
                         }
                         for (std::size_t i = 0; i < destination_test_scenes.size(); ++i) {
                             const std::string scene(destination_test_scenes[i]);
                             const std::string side(destination_test_sides[i]);
                             const bool tall = i == 1;
                             const double width = tall ? 1080 : 1920, height = tall ? 1920 : 1080;
                             json create = {{"sceneName", scene}};
                             co_await client->call("CreateScene", std::move(create));
                             json background = {{"color", 4280427042u}, {"width", width}, {"height", height}};
                             co_await test_card_input(*client, scene, fmt::format("Korvane test {} background", side),
                                                      "color_source_v3", std::move(background), 0, 0);
                             json title = {{"text", fmt::format("Korvane test · {}", show_name)},
                                           {"font", {{"face", "DejaVu Sans"}, {"size", tall ? 64 : 96}}}};
                             co_await test_card_input(*client, scene, fmt::format("Korvane test {} title", side),
                                                      "text_ft2_source_v2", std::move(title), 80, height / 2 - 140);
                             json clock = {{"text", ""}, {"font", {{"face", "DejaVu Sans"}, {"size", tall ? 48 : 64}}}};
                             co_await test_card_input(*client, scene, fmt::format("Korvane test {} clock", side),
                                                      "text_ft2_source_v2", std::move(clock), 80, height / 2 + 20);
                         }
                     },
                     options().scene_job_limit});
}

void ObsHandle::set_test_clock_text(std::string text) {
    auto client = this->client();
    if (!client) return;
    runtime_->spawn("test clock", [client, text = std::move(text)]() -> asio::awaitable<void> {
        for (auto side : destination_test_sides) {
            json data = {{"inputName", fmt::format("Korvane test {} {}", side, "clock")},
                         {"inputSettings", {{"text", text}}},
                         {"overlay", true}};
            co_await client->call("SetInputSettings", std::move(data));
        }
    });
}

void ObsHandle::end_test_output(std::vector<std::string> outputs, std::vector<std::string> scenes, bool remove_inputs) {
    one_shot(*this, "end destination test", NotConnected::Silent,
             [outputs = std::move(outputs), scenes = std::move(scenes), remove_inputs](
                 ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 for (const auto& id : outputs) {
                     json stop = {{"id", id}};
                     co_await client->call_vendor(std::string(plugin_vendor), "stop_portrait_out", std::move(stop));
                 }
                 auto list = co_await client->call("GetSceneList");
                 if (!list) co_return;
                 auto have = [&](const std::string& name) {
                     auto found = list->find("scenes");
                     if (found == list->end() || !found->is_array()) return false;
                     for (const auto& scene : *found)
                         if (text_field(scene, "sceneName") == name) return true;
                     return false;
                 };
                 for (const auto& scene : scenes) {
                     if (!have(scene)) continue;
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

}  // namespace obs
