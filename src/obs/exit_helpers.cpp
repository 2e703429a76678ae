// The exit-time helpers: bounded, silent clean-up while the application closes.
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/plugin_requests.h"
#include "obs/scene_names.h"
#include "obsws/client.h"

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// Blank the browser pages, then take each hidden input's items out of "Korvane Required" and
// remove the input. Errors are ignored.
asio::awaitable<void> required_scene_items(ClientRef client, std::vector<std::string> names,
                                           std::vector<std::string> browser_inputs) {
    for (const auto& input : browser_inputs) {
        json data = {{"inputName", input}, {"inputSettings", {{"url", "about:blank"}}}, {"overlay", true}};
        co_await client->call("SetInputSettings", std::move(data));
    }
    for (const auto& name : names) {
        json list_data = {{"sceneName", std::string(required_scene)}};
        auto items = co_await client->call("GetSceneItemList", std::move(list_data));
        if (items) {
            for (const auto& item : items->value("sceneItems", json::array())) {
                if (!item.is_object() || item.value("sourceName", "") != name) continue;
                json remove = {{"sceneName", std::string(required_scene)}, {"sceneItemId", item.value("sceneItemId", 0)}};
                co_await client->call("RemoveSceneItem", std::move(remove));
            }
        }
        json remove_input = {{"inputName", name}};
        co_await client->call("RemoveInput", std::move(remove_input));
    }
}

// Stop each media input and let it restart when shown again. Errors are ignored.
asio::awaitable<void> media_input_step(ClientRef client, std::vector<std::string> inputs) {
    for (const auto& input : inputs) {
        json stop = {{"inputName", input}, {"mediaAction", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_STOP"}};
        co_await client->call("TriggerMediaInputAction", std::move(stop));
        json settings = {{"inputName", input}, {"inputSettings", {{"restart_on_activate", true}}}, {"overlay", true}};
        co_await client->call("SetInputSettings", std::move(settings));
    }
}

// The four Live guests tiles: the plugin stops showing each, then it leaves "Korvane Required"
// and OBS. Errors are ignored.
asio::awaitable<void> live_guest_release(ClientRef client) {
    for (int n = 1; n <= 4; ++n) {
        std::string name = "__korvane_live_guest_" + std::to_string(n);
        co_await set_source_showing(*client, name, false);
        std::vector<std::string> names(1, name);
        co_await required_scene_items(client, std::move(names), std::vector<std::string>());
    }
}

}  // namespace

void ObsHandle::release_live_guest_sources_blocking(std::chrono::milliseconds limit) {
    auto client = this->client();
    if (!client) return;
    runtime_->run_blocking_for(limit, [client] { return live_guest_release(client); });
}

void ObsHandle::remove_inputs_blocking(const std::vector<std::string>& names, const std::vector<std::string>& browser_inputs) {
    auto client = this->client();
    if (!client) return;
    runtime_->run_blocking_for(options_.remove_inputs_wait,
                     [client, names, browser_inputs] { return required_scene_items(client, names, browser_inputs); });
}

void ObsHandle::reset_audio_inputs_blocking(const std::vector<std::string>& inputs) {
    auto client = this->client();
    if (!client || inputs.empty()) return;
    runtime_->run_blocking_for(options_.reset_audio_wait, [client, inputs] { return media_input_step(client, inputs); });
}

}  // namespace obs
