/*
 * Asks OBS over the websocket which inputs and scene items it has, then creates those that are
 * missing. ensure_input serves an input that belongs to one shot and may overwrite its settings;
 * ensure_own_scene_item serves a shared input and gives the caller an item of its own. Both hold
 * the input-creation lock from the first look-up to the last request, so two builds can't both
 * find the same name missing. ensure_scene_item takes no lock, which lets ensure_input call it
 * while holding one.
 */
#include "base/async_mutex.h"
#include "obs/shots/inputs.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include "private_obs/scene_names.h"


namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

constexpr int invalid_input_kind = 605;

// Side 0 is one show scene; every other value means the second.
std::string scene_of(std::uint8_t side) { return show_scene(side != 0); }

// A malformed reply counts as "not listed". ensure_input can live with that, since the creation it
// then tries is answered with "already exists".
bool lists_input(const json& reply, const std::string& name) {
    const auto it = reply.find("inputs");
    if (it == reply.end() || !it->is_array()) return false;
    for (const auto& input : *it)
        if (input.is_object() && input.value("inputName", json()).is_string() && input["inputName"] == name) return true;
    return false;
}

std::optional<ItemId> item_id_of(const json& reply) {
    auto it = reply.find("sceneItemId");
    if (it == reply.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<ItemId>();
}

// A successful answer without a usable id becomes a decode error, because callers can't place or
// show an item they can't name.
obsws::Reply<ItemId> item_or_decode(const obsws::Reply<json>& reply, const char* request) {
    if (!reply) return obsws::failed(reply.error());
    if (auto id = item_id_of(*reply)) return *id;
    return obsws::failed(obsws::Error::decode(std::string(request) + " gave no sceneItemId"));
}

// One request makes both the input and its first scene item, hidden so that nothing appears before
// it is placed. Without settings the key is left out and OBS uses the kind's defaults.
asio::awaitable<obsws::Reply<ItemId>> create_input(obsws::Client& client, const std::string& name,
                                                   const std::string& kind, const std::optional<json>& settings,
                                                   std::uint8_t side) {
    json data = {{"sceneName", scene_of(side)}, {"inputName", name}, {"inputKind", kind}, {"sceneItemEnabled", false}};
    if (settings) data["inputSettings"] = *settings;
    auto reply = co_await client.call("CreateInput", std::move(data));
    if (!reply) co_return obsws::failed(reply.error());
    co_return item_or_decode(reply, "CreateInput");
}

// For a source that already exists: OBS adds another item showing it and makes no second input.
asio::awaitable<obsws::Reply<ItemId>> create_item(obsws::Client& client, const std::string& source, std::uint8_t side) {
    json data = {{"sceneName", scene_of(side)}, {"sourceName", source}, {"sceneItemEnabled", false}};
    auto reply = co_await client.call("CreateSceneItem", std::move(data));
    co_return item_or_decode(reply, "CreateSceneItem");
}

}  // namespace

asio::awaitable<InputNames> existing_input_names(obsws::Client& client) {
    InputNames names;
    auto reply = co_await client.call("GetInputList");
    if (!reply) co_return names;
    if (auto it = reply->find("inputs"); it != reply->end() && it->is_array())
        for (const auto& input : *it)
            if (input.is_object() && input.contains("inputName") && input["inputName"].is_string())
                names.insert(input["inputName"].get<std::string>());
    co_return names;
}

// The texts and settings are taken by value because a coroutine can outlive its caller's
// temporaries while it waits; the client and `known` are references and must live until it
// finishes.
asio::awaitable<obsws::Reply<ItemId>> ensure_input(std::optional<json> settings, std::string name, std::string kind,
                                                   obsws::Client& client, const InputNames& known, std::uint8_t side) {
    auto guard = co_await connection_locks(client).input_creation.lock();
    if (!guard) co_return obsws::failed(obsws::Error::transport("the wait for the input-creation lock was given up"));
    auto list = co_await client.call("GetInputList");
    // `known` is only a fallback for an unreadable list and may be out of date; the error check
    // after creation covers an input it lacks.
    bool exists = list ? lists_input(*list, name) : known.count(name) > 0;
    if (!exists) {
        auto created = co_await create_input(client, name, kind, settings, side);
        if (created) co_return created;
        // Something else may have made the input since the look-up. That isn't a failure: the code
        // goes on as if the input had been listed and brings it to the wanted settings.
        if (!created.error().is_status(obsws::status::resource_already_exists)) co_return created;
    }
    if (settings) {
        // With overlay false OBS starts from the defaults, so keys left from earlier settings
        // don't survive.
        json data = {{"inputName", name}, {"inputSettings", *settings}, {"overlay", false}};
        auto set = co_await client.call("SetInputSettings", std::move(data));
        if (!set) co_return obsws::failed(set.error());
    }
    // The lock is still held here, so a lock taken inside this call would wait for itself.
    co_return co_await ensure_scene_item(client, name, side);
}

asio::awaitable<obsws::Reply<ItemId>> ensure_scene_item(obsws::Client& client, std::string source, std::uint8_t side) {
    json data = {{"sceneName", scene_of(side)}};
    auto list = co_await client.call("GetSceneItemList", std::move(data));
    // An unreadable item list ends in an error, since creating blindly could put a second item in
    // the scene.
    if (!list) co_return obsws::failed(list.error());
    if (auto it = list->find("sceneItems"); it != list->end() && it->is_array()) {
        for (const auto& item : *it) {
            // The first match wins when the source is in the scene several times; a match without
            // a usable id is passed over.
            if (!item.is_object() || item.value("sourceName", json()) != source) continue;
            if (auto id = item_id_of(item)) co_return *id;
        }
    }
    co_return co_await create_item(client, source, side);
}

asio::awaitable<obsws::Reply<ItemId>> ensure_own_scene_item(std::optional<ItemId> remembered,
                                                            std::optional<json> settings, obsws::Client& client,
                                                            std::string name, std::string kind, std::uint8_t side) {
    auto guard = co_await connection_locks(client).input_creation.lock();
    if (!guard) co_return obsws::failed(obsws::Error::transport("the wait for the input-creation lock was given up"));
    json data = {{"sceneName", scene_of(side)}};
    auto list = co_await client.call("GetSceneItemList", std::move(data));
    if (!list) co_return obsws::failed(list.error());
    if (remembered) {
        if (auto it = list->find("sceneItems"); it != list->end() && it->is_array()) {
            for (const auto& item : *it) {
                // Id and name must both match, because an id alone may by now belong to an item of
                // another source.
                if (item.is_object() && item_id_of(item) == remembered && item.value("sourceName", json()) == name)
                    co_return *remembered;
            }
        }
    }
    auto inputs = co_await client.call("GetInputList");
    // Only a list that was read and lacks the name leads to a new input. If the list can't be
    // read, the input is taken to exist, and OBS answers with an error if it doesn't. Items
    // already showing the input aren't reused, since they may belong to other shots.
    if (inputs && !lists_input(*inputs, name)) co_return co_await create_input(client, name, kind, settings, side);
    co_return co_await create_item(client, name, side);
}

void note_step_failure(std::vector<std::string>& warnings, std::string_view label, const obsws::Reply<void>& outcome) {
    if (!outcome) warnings.push_back(std::string(label) + ": " + outcome.error().text());
}

// Other failures, such as a lost connection, give false, so they aren't mistaken for a kind this
// OBS lacks.
bool is_unknown_kind(const obsws::Error& error) { return error.is_status(invalid_input_kind); }

}  // namespace obs
