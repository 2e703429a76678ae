// The exit-time helpers: bounded, silent clean-up while the application closes.
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/output_stop.h"
#include "obs/plugin_requests.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include "diagnostics/log.h"

#include <algorithm>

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

bool output_active(const obsws::Reply<json>& status) {
    return status && status->value("outputActive", false);
}

// The stream and the recording stopped, then waited for until OBS says both have ended, so the
// recording's file is whole. Errors are ignored; the file is logged.
asio::awaitable<void> outputs_stop(ClientRef client) {
    if (output_active(co_await client->call("GetStreamStatus"))) {
        co_await stop_output(*client, "StopStream");
        diagnostics::log("exit: stopping OBS's stream");
    }
    if (output_active(co_await client->call("GetRecordStatus"))) {
        auto stopped = co_await stop_output(*client, "StopRecord");
        const auto file = stopped ? stopped->value("outputPath", std::string()) : std::string();
        diagnostics::log("exit: stopping OBS's recording" + (file.empty() ? std::string() : " " + file));
    }
    for (;;) {
        if (!output_active(co_await client->call("GetStreamStatus")) &&
            !output_active(co_await client->call("GetRecordStatus")))
            co_return;
        co_await sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

void ObsHandle::stop_outputs_blocking(std::chrono::milliseconds limit) {
    auto client = this->client();
    if (!client) return;
    runtime_->run_blocking_for(limit, [client] { return outputs_stop(client); });
}

void ObsHandle::release_live_guest_sources_blocking(std::chrono::milliseconds limit) {
    auto client = this->client();
    if (!client) return;
    runtime_->run_blocking_for(limit, [client] { return live_guest_release(client); });
}

void ObsHandle::remove_inputs_blocking(const std::vector<std::string>& names, const std::vector<std::string>& browser_inputs,
                                       std::optional<std::chrono::milliseconds> limit) {
    auto client = this->client();
    if (!client) return;
    const auto wait = std::min(options_.remove_inputs_wait, limit.value_or(options_.remove_inputs_wait));
    runtime_->run_blocking_for(wait, [client, names, browser_inputs] { return required_scene_items(client, names, browser_inputs); });
}

void ObsHandle::reset_audio_inputs_blocking(const std::vector<std::string>& inputs,
                                            std::optional<std::chrono::milliseconds> limit) {
    auto client = this->client();
    if (!client || inputs.empty()) return;
    const auto wait = std::min(options_.reset_audio_wait, limit.value_or(options_.reset_audio_wait));
    runtime_->run_blocking_for(wait, [client, inputs] { return media_input_step(client, inputs); });
}

}  // namespace obs
