/*
 * Builds an ObsHandle connected to an obs-websocket server and reads back what it reports. The
 * client is opened on the handle's own runtime and put in its slot; an event watcher starts beside
 * it only when events were subscribed. For an OBS instance, a second connection, `inspect`,
 * supplies the facts for the handle's cells and makes the scenes. Tests then queue jobs on the
 * handle and gather its reports from the channel.
 */
#include "obs/event_intake.h"
#include "obs/wake_signal.h"
#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obsws/client.h"
#include "support/connected_handle.h"

#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "support/obs_instance.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace test_support {

// Sleeps before it drains, so reports that arrive during the pause are included; the same pause
// paces the polling loops built on it.
std::vector<obs::UiEvent> drain_for(obs::UiEventChannel& events, std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
    return events.drain();
}

ConnectedHandle connect_handle_to(const obsws::ConnectOptions& options, obs::ObsHandleOptions handle_options) {
    auto [handle, channel] = obs::ObsHandle::create(handle_options);
    // get() blocks this thread until the coroutine has finished on the runtime's executor, so the
    // caller must not be a thread that executor depends on.
    auto client = boost::asio::co_spawn(handle->runtime().executor(), obsws::Client::connect(handle->runtime().executor(), options),
                                        boost::asio::use_future)
                      .get();
    // A failed connect comes back as a value; throwing here keeps a handle without a client from
    // reaching a test.
    if (!client) throw std::runtime_error("connect to the test OBS: " + client.error().text());
    handle->client_slot()->set(*client);
    if (options.event_subscriptions != obsws::subscription::none) {
        // OBS's events reach the handle's channel as a real connection's intake sends them.
        auto executor = handle->runtime().executor();
        obs::ConnectionSignals signals{std::make_shared<obs::WakeSignal>(executor), obs::make_shared_cell<obs::ItemChangeSet>(),
                                       std::make_shared<obs::WakeSignal>(executor), std::make_shared<std::atomic<bool>>(false)};
        // Detached: nothing waits for the watcher or receives its result, and it may go on after
        // this function has returned.
        boost::asio::co_spawn(executor, obs::watch_obs_events(*client, handle->events(), handle->client_slot(), signals),
                              boost::asio::detached);
    }
    return {std::move(handle), channel};
}

ConnectedHandle connect_handle(ObsInstance& instance, ObsTestClient& inspect, std::uint32_t event_subscriptions,
                               int via_port) {
    obsws::ConnectOptions options;
    // 0 means no relay: with via_port 4460 and the instance on 4455 the handle connects to 4460,
    // still with the instance's password.
    options.port = static_cast<std::uint16_t>(via_port != 0 ? via_port : instance.port());
    options.password = instance.password();
    options.event_subscriptions = event_subscriptions;
    auto connected = connect_handle_to(options);
    auto& handle = connected.handle;
    std::vector<std::string> kinds;
    auto listed = inspect.call("GetInputKindList");
    for (const auto& kind : listed["inputKinds"]) kinds.push_back(kind.get<std::string>());
    // This cell and the canvas are set before the handle is handed out, so a job the test queues
    // finds both filled.
    handle->input_kinds_cell()->set(obs::discover_input_kinds(kinds));
    auto video = inspect.call("GetVideoSettings");
    // The base size, not the output size: a 1920x1080 canvas scaled to 1280x720 for output is
    // still 1920x1080 here.
    handle->canvas_cell()->set({video["baseWidth"].get<float>(), video["baseHeight"].get<float>()});
    for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"})
        inspect.request("CreateScene", {{"sceneName", scene}});
    return connected;
}

std::vector<obs::UiEvent> ConnectedHandle::settle(std::chrono::seconds limit) {
    auto sender = handle->events();
    // A marker job: it runs behind the jobs already queued, so its log line enters the channel
    // after what they reported while running.
    handle->queue_scene_job({[sender]() -> boost::asio::awaitable<void> {
        sender.send(obs::ui_event::Log{"korvane-test settled"});
        co_return;
    }});
    std::vector<obs::UiEvent> seen;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& event : drain_for(*events, std::chrono::milliseconds(20))) {
            // The marker ends the wait and is left out of the result, as is anything behind it in
            // the same batch.
            if (auto* log = std::get_if<obs::ui_event::Log>(&event); log && log->text == "korvane-test settled")
                return seen;
            seen.push_back(std::move(event));
        }
    }
    // Marks the test as failed without stopping it; the caller still gets the reports seen up to
    // the limit.
    ADD_FAILURE() << "scene jobs did not finish";
    return seen;
}

std::vector<std::string> remove_shot_inputs(ObsTestClient& inspect) {
    // Their items go first: a removed input stays listed while a scene that isn't drawn (the
    // hidden "Korvane B") holds an item of it.
    const auto scenes = inspect.call("GetSceneList");
    for (const auto& scene : scenes["scenes"]) {
        const auto scene_name = scene["sceneName"].get<std::string>();
        const auto items = inspect.call("GetSceneItemList", {{"sceneName", scene_name}});
        // Goes by item id, so an input placed twice in one scene loses both items.
        for (const auto& item : items["sceneItems"])
            if (obs::is_shot_input_name(item["sourceName"].get<std::string>()))
                inspect.request("RemoveSceneItem", {{"sceneName", scene_name}, {"sceneItemId", item["sceneItemId"]}});
    }
    std::vector<std::string> removed;
    // Listed only after the items are gone, so the result names the shot inputs OBS still lists at
    // this point.
    const auto listed = inspect.call("GetInputList");
    for (const auto& input : listed["inputs"]) {
        auto name = input["inputName"].get<std::string>();
        if (!obs::is_shot_input_name(name)) continue;
        inspect.request("RemoveInput", {{"inputName", name}});
        removed.push_back(std::move(name));
    }
    return removed;
}

}  // namespace test_support
