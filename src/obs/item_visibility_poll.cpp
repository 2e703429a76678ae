#include "obs/item_visibility_poll.h"

#include "obs/json_fields.h"
#include "private_obs/scene_names.h"
#include "obs/connection_cells.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

namespace {

// More items of one scene than this are read from the scene's list, in one request.
constexpr std::size_t items_read_one_by_one = 4;

// Each taken item's enabled state, in the set's order; an item OBS no longer has is left out.
asio::awaitable<std::vector<ui_event::ItemVisibility>> read_items(obsws::Client& client, const ItemChangeSet& taken) {
    // The scenes with many items asked: their whole lists, once each.
    std::map<std::pair<bool, std::int64_t>, bool> listed;
    std::set<bool> scenes_listed;
    for (const bool scene_is_b : {false, true}) {
        const auto asked = std::count_if(taken.begin(), taken.end(), [&](const auto& e) { return e.first == scene_is_b; });
        if (static_cast<std::size_t>(asked) <= items_read_one_by_one) continue;
        json data = {{"sceneName", show_scene(scene_is_b)}};
        auto reply = co_await client.call("GetSceneItemList", std::move(data));
        if (!reply) continue;  // asked item by item instead
        scenes_listed.insert(scene_is_b);
        for (const auto& item : reply->value("sceneItems", json::array())) {
            auto id = whole_field(item, "sceneItemId");
            auto enabled = bool_field(item, "sceneItemEnabled");
            if (id && enabled) listed[{scene_is_b, *id}] = *enabled;
        }
    }
    std::vector<ui_event::ItemVisibility> items;
    for (const auto& [scene_is_b, id] : taken) {
        if (scenes_listed.contains(scene_is_b)) {
            if (auto found = listed.find({scene_is_b, id}); found != listed.end())
                items.push_back({scene_is_b, id, {}, found->second});
            continue;
        }
        json data = {{"sceneName", show_scene(scene_is_b)}, {"sceneItemId", id}};
        auto reply = co_await client.call("GetSceneItemEnabled", std::move(data));
        if (!reply) continue;
        auto enabled = bool_field(*reply, "sceneItemEnabled");
        if (!enabled) continue;
        items.push_back({scene_is_b, id, {}, *enabled});
    }
    co_return items;
}

}  // namespace

asio::awaitable<void> item_visibility_poll(std::shared_ptr<obsws::Client> client, UiEventSender events,
                                           ConnectionSignals signals, std::shared_ptr<SceneJobCount> scene_jobs,
                                           std::chrono::milliseconds settle) {
    for (;;) {
        co_await signals.item_change->wait();
        // A lost connection ends the poll, so its client (and socket) go with it.
        if (signals.scene_collection_changed->load() || !client->is_open()) co_return;
        // A burst of changes leads to one poll: only a quiet spell ends the settling.
        while (co_await signals.item_change->wait_for(settle)) {
        }
        // Not while Korvane's own scene jobs run: what they change is read after them (a read
        // meanwhile would be older than their changes, and a show opening changes thousands).
        while (!scene_jobs->idle()) {
            if (signals.scene_collection_changed->load() || !client->is_open()) co_return;
            co_await sleep_for(std::chrono::milliseconds(25));
        }
        auto taken = signals.confirmed_item_changes->with([](ItemChangeSet& set) { return std::exchange(set, {}); });
        if (taken.empty()) continue;
        ui_event::SceneVisibility results;
        results.jobs_queued = scene_jobs->queued.load();
        results.jobs_idle = scene_jobs->ended.load() >= results.jobs_queued;
        results.items = co_await read_items(*client, taken);
        if (!results.items.empty()) events.send(std::move(results));
    }
}

}  // namespace obs
