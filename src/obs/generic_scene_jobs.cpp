// The generic scene jobs: show, hide or remove scene items, remove an input.
#include "obs/obs_handle.h"
#include "obs/scene_job.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <boost/asio/awaitable.hpp>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// A SetSceneItemEnabled job under the drop rule; a failure is reported as "{label} {scene}: {}".
SceneJob visibility_job(ClientRef client, UiEventSender events, ProgramSideStamp stamp, bool scene_is_b, ItemId item,
                        bool enabled, std::string label, std::chrono::nanoseconds limit) {
    // The lambda is itself a coroutine, so its captures live in the closure and not in the
    // coroutine frame: the SceneJob has to be kept until the coroutine has finished.
    return {[client, events, stamp, scene_is_b, item, enabled, label]() -> asio::awaitable<void> {
                // The stamp was taken when the job was queued and is tested when it runs, so what
                // happened while it waited counts.
                if (stamp.dropped(events)) co_return;
                auto scene = show_scene(scene_is_b);
                json data = {{"sceneName", scene}, {"sceneItemId", item}, {"sceneItemEnabled", enabled}};
                auto reply = co_await client->call("SetSceneItemEnabled", std::move(data));
                if (!reply) events.send(ui_event::Error{label + " " + scene + ": " + reply.error().text()});
            },
            limit};
}

}  // namespace

void ObsHandle::show_scene_item(bool scene_is_b, ItemId item) {
    auto client = this->client();
    if (!client) return;
    // Without a connection a show ends silently, while hide_scene_item reports it. The label makes
    // a failure read "show in", the scene's name, then OBS's text.
    queue_scene_job(visibility_job(client, events_, stamp_program_side(), scene_is_b, item, true, "show in",
                                   options_.scene_job_limit));
}

void ObsHandle::hide_scene_item(bool scene_is_b, ItemId item) {
    auto client = this->client();
    if (!client) {
        events_.send(ui_event::Error{not_connected_text});
        return;
    }
    queue_scene_job(visibility_job(client, events_, stamp_program_side(), scene_is_b, item, false, "clear",
                                   options_.scene_job_limit));
}

void ObsHandle::remove_scene_item(std::optional<ItemId> item_a, std::optional<ItemId> item_b,
                                  std::optional<std::pair<std::optional<ItemId>, std::optional<ItemId>>> extra) {
    auto client = this->client();
    if (!client) return;
    // In this order: item_a in A, item_b in B, then the extra pair's A and B ids.
    std::vector<std::pair<bool, ItemId>> removals;
    // With item_a 5, no item_b and an extra pair of 7 and 9, the list becomes 5 in A, 7 in A, 9 in
    // B. With no ids at all the job is still queued and does nothing.
    if (item_a) removals.emplace_back(false, *item_a);
    if (item_b) removals.emplace_back(true, *item_b);
    if (extra && extra->first) removals.emplace_back(false, *extra->first);
    if (extra && extra->second) removals.emplace_back(true, *extra->second);
    // No program side stamp is taken here, so unlike show and hide a queued removal isn't subject
    // to the drop rule.
    queue_scene_job({[client, removals]() -> asio::awaitable<void> {
                         for (const auto& [is_b, item] : removals) {
                             json data = {{"sceneName", show_scene(is_b)}, {"sceneItemId", item}};
                             // Each removal is awaited before the next is sent, which keeps the
                             // order of the list.
                             co_await client->call("RemoveSceneItem", std::move(data));  // failures ignored
                         }
                     },
                     options_.scene_job_limit});
}

void ObsHandle::remove_input(std::string name) {
    auto client = this->client();
    if (!client) return;
    // The event sender is copied into the job, because the job may run after this method has
    // returned.
    queue_scene_job({[client, events = events_, name]() -> asio::awaitable<void> {
                         json data = {{"inputName", name}};
                         auto reply = co_await client->call("RemoveInput", std::move(data));
                         if (!reply) events.send(ui_event::Error{"remove layout placeholder: " + reply.error().text()});
                     },
                     options_.scene_job_limit});
}

}  // namespace obs
