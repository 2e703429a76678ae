/*
 * Removes hidden inputs and leftover placeholder inputs from OBS, taking away their scene items
 * before the input itself. remove_hidden_sources works through the names it is given, while
 * remove_placeholders finds its names in OBS's input list by prefix. The requests sent here report
 * no failures.
 */
#include "obs/show_scene_items.h"

#include "obs/json_fields.h"
#include "obs/shots/reconcile.h"
#include "obsws/client.h"
#include "obsws/protocol.h"
#include "private_obs/scene_names.h"

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

asio::awaitable<obsws::Reply<json>> list_scene(obsws::Client& client, std::string_view scene) {
    json data = {{"sceneName", scene}};
    co_return co_await client.call("GetSceneItemList", std::move(data));
}

asio::awaitable<void> remove_scene_item(obsws::Client& client, std::string_view scene, std::int64_t id) {
    json data = {{"sceneName", scene}, {"sceneItemId", id}};
    co_await client.call("RemoveSceneItem", std::move(data));
}

}  // namespace

// A reply without an "inputs" array gives an empty list. An entry without a name is skipped; one
// without a kind is kept with an empty kind.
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

asio::awaitable<void> remove_required_input(obsws::Client& client, std::string name) {
    // The items must go first, for the reason given in remove_placeholders.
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
    // OBS 29 prunes the items of a removed input only in scenes it renders, and an item keeps the
    // input: the items go first, "Korvane Required"'s included.
    for (const auto& input : input_entries(*reply)) {
        if (!input.name.starts_with("layout-placeholder-") && !input.name.starts_with("ptz-placeholder-")) continue;
        auto items = co_await items_of_input_in_show_scenes(*client, input.name);
        // When the items can't be listed the input stays, since removing it alone could leave its
        // items behind. The loop goes on with the next input.
        if (!items) continue;
        co_await remove_required_items_of(*client, input.name);
        co_await remove_listed_items_and_input(*client, input.name, std::move(*items));
    }
}

}  // namespace obs
