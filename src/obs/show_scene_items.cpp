#include "obs/show_scene_items.h"

#include "obs/json_fields.h"
#include "obs/scene_names.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

struct SceneItem {
    std::string source;
    std::int64_t id = 0;
};

std::vector<SceneItem> scene_items(const json& reply) {
    std::vector<SceneItem> items;
    auto list = reply.find("sceneItems");
    if (list == reply.end() || !list->is_array()) return items;
    for (const auto& item : *list) {
        auto source = text_field(item, "sourceName");
        auto id = whole_field(item, "sceneItemId");
        if (source && id) items.push_back({*source, *id});
    }
    return items;
}

asio::awaitable<obsws::Reply<json>> list_scene(obsws::Client& client, std::string_view scene) {
    json data = {{"sceneName", scene}};
    co_return co_await client.call("GetSceneItemList", std::move(data));
}

asio::awaitable<void> remove_scene_item(obsws::Client& client, std::string_view scene, std::int64_t id) {
    json data = {{"sceneName", scene}, {"sceneItemId", id}};
    co_await client.call("RemoveSceneItem", std::move(data));
}

}  // namespace

std::vector<InputEntry> input_entries(const json& reply) {
    std::vector<InputEntry> inputs;
    auto list = reply.find("inputs");
    if (list == reply.end() || !list->is_array()) return inputs;
    for (const auto& input : *list) {
        auto name = text_field(input, "inputName");
        if (name) inputs.push_back({*name, text_field(input, "inputKind").value_or("")});
    }
    return inputs;
}

asio::awaitable<obsws::Reply<std::vector<ItemRef>>> items_of_input_in_show_scenes(obsws::Client& client,
                                                                                   std::string name) {
    std::vector<ItemRef> found;
    for (bool side_b : {false, true}) {
        auto reply = co_await list_scene(client, show_scene(side_b));
        if (!reply) co_return obsws::failed(reply.error());
        for (const auto& item : scene_items(*reply)) {
            if (item.source == name) found.push_back({side_b, item.id});
        }
    }
    co_return found;
}

asio::awaitable<void> remove_required_items_of(obsws::Client& client, std::string name) {
    auto reply = co_await list_scene(client, required_scene);
    if (!reply) co_return;
    for (const auto& item : scene_items(*reply)) {
        if (item.source == name) co_await remove_scene_item(client, required_scene, item.id);
    }
}

asio::awaitable<obsws::Reply<void>> remove_listed_items_and_input(obsws::Client& client, std::string name,
                                                                  std::vector<ItemRef> items) {
    for (const auto& item : items) co_await remove_scene_item(client, show_scene(item.side_b), item.id);
    json data = {{"inputName", name}};
    auto removed = co_await client.call("RemoveInput", std::move(data));
    if (!removed && !removed.error().is_status(obsws::status::resource_not_found)) co_return obsws::failed(removed.error());
    co_return obsws::Reply<void>{};
}

asio::awaitable<void> remove_required_input(obsws::Client& client, std::string name) {
    co_await remove_required_items_of(client, name);
    json data = {{"inputName", name}};
    co_await client.call("RemoveInput", std::move(data));
}

asio::awaitable<void> remove_hidden_sources(std::shared_ptr<obsws::Client> client, std::vector<std::string> names) {
    for (auto& name : names) co_await remove_required_input(*client, std::move(name));
}

asio::awaitable<void> remove_placeholders(std::shared_ptr<obsws::Client> client) {
    auto reply = co_await client->call("GetInputList");
    if (!reply) co_return;
    auto inputs = input_entries(*reply);
    for (const auto& input : inputs) {
        if (!input.name.starts_with("layout-placeholder-")) continue;
        json data = {{"inputName", input.name}};
        co_await client->call("RemoveInput", std::move(data));
    }
    for (const auto& input : inputs) {
        if (!input.name.starts_with("ptz-placeholder-")) continue;
        auto items = co_await items_of_input_in_show_scenes(*client, input.name);
        if (!items) continue;
        co_await remove_listed_items_and_input(*client, input.name, std::move(*items));
    }
}

}  // namespace obs
