#include "obs/item_visibility_poll.h"

#include "obs/json_fields.h"
#include "private_obs/scene_names.h"
#include "obs/connection_cells.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

namespace obs {
namespace asio = boost::asio;
using nlohmann::json;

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
        auto taken = signals.confirmed_item_changes->with([](ItemChangeSet& set) { return std::exchange(set, {}); });
        if (taken.empty()) continue;
        ui_event::SceneVisibility results;
        for (int wait = 0; wait < 80 && !scene_jobs->idle(); ++wait) co_await sleep_for(std::chrono::milliseconds(25));
        results.jobs_queued = scene_jobs->queued.load();
        results.jobs_idle = scene_jobs->ended.load() >= results.jobs_queued;
        for (const auto& [scene_is_b, id] : taken) {
            json data = {{"sceneName", show_scene(scene_is_b)}, {"sceneItemId", id}};
            auto reply = co_await client->call("GetSceneItemEnabled", std::move(data));
            if (!reply) continue;
            auto enabled = bool_field(*reply, "sceneItemEnabled");
            if (!enabled) continue;
            results.items.push_back({scene_is_b, id, {}, *enabled});
        }
        if (!results.items.empty()) events.send(std::move(results));
    }
}

}  // namespace obs
