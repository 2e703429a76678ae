/*
 * Keeps muted browser pages and one render probe as inputs of the required scene, with their scene
 * items disabled. Inputs are created first and a refusal is handled afterwards: a page that exists
 * gets its settings overlaid, and a probe refused for a missing resource is tried again once the
 * scene is made. The probe is released before it is removed, both after a check and when a
 * leftover is cleared. Creation failures go back to the caller, while clean-up steps report
 * nothing.
 */
#include "obs/hidden_inputs.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include "obs/plugin_requests.h"
#include "obs/run_blocking.h"
#include "obs/shots/input_settings.h"
#include "obs/show_scene_items.h"
#include "private_obs/process.h"
#include "private_obs/scene_names.h"

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {


}  // namespace

asio::awaitable<bool> check_obs_running(asio::any_io_executor blocking) {
    auto ask = [] { return private_obs::obs_running_info().first; };
    auto running = co_await run_blocking(blocking, ask);
    co_return running.value_or(false);
}

asio::awaitable<obsws::Reply<void>> ensure_muted_browser_source(obsws::Client& client, std::string name, json base,
                                                                std::uint32_t width, std::uint32_t height) {
    // Three layers, the later one winning: the standard browser settings, the size asked for, then
    // the caller's base. With a base of only a "url" and 640 by 360, the page gets that size; a
    // "width" in the base would replace the 640.
    json settings = browser_source_settings_sized(base.value("url", std::string()));
    settings["width"] = width;
    settings["height"] = height;
    if (base.is_object()) settings.update(base);
    json create = {{"sceneName", std::string(required_scene)}, {"inputName", name}, {"inputKind", "browser_source"},
                   {"inputSettings", settings}, {"sceneItemEnabled", false}};
    auto created = co_await client.call("CreateInput", std::move(create));
    if (!created) {
        // Only "already exists" leads to the update; any other error ends here, before the input
        // is muted.
        if (!created.error().is_status(obsws::status::resource_already_exists)) co_return obsws::failed(created.error());
        json update = {{"inputName", name}, {"inputSettings", settings}, {"overlay", true}};
        auto updated = co_await client.call("SetInputSettings", std::move(update));
        if (!updated) co_return obsws::failed(updated.error());
    }
    // Sent on both paths, so an existing input that was unmuted in the meantime is muted again.
    json mute = {{"inputName", name}, {"inputMuted", true}};
    auto muted = co_await client.call("SetInputMute", std::move(mute));
    if (!muted) co_return obsws::failed(muted.error());
    co_return obsws::Reply<void>{};
}

asio::awaitable<obsws::Reply<void>> ensure_hidden_browser_input(obsws::Client& client, std::string name,
                                                                std::string address) {
    json base = {{"url", address}};
    co_return co_await ensure_muted_browser_source(client, std::move(name), std::move(base), 640, 360);
}

asio::awaitable<obsws::Reply<void>> create_render_probe(obsws::Client& client, std::string kind, json settings) {
    // Hidden in the scene: the plugin's showing is what makes OBS draw it, out of every view.
    json create = {{"sceneName", std::string(required_scene)}, {"inputName", render_probe_input},
                   {"inputKind", std::move(kind)}, {"inputSettings", std::move(settings)}, {"sceneItemEnabled", false}};
    // Passed as a copy, because the second attempt below sends the same request again.
    auto created = co_await client.call("CreateInput", create);
    // An OBS Korvane never set up (a check from the developer tool) has no "Korvane Required" yet.
    if (!created && created.error().is_status(obsws::status::resource_not_found)) {
        json scene = {{"sceneName", std::string(required_scene)}};
        // This reply isn't looked at: if the scene can't be made, the second CreateInput fails too
        // and its error reaches the caller.
        co_await client.call("CreateScene", std::move(scene));
        created = co_await client.call("CreateInput", std::move(create));
    }
    if (!created) co_return obsws::failed(created.error());
    co_return obsws::Reply<void>{};
}

asio::awaitable<void> release_render_probe(obsws::Client& client) {
    std::string name = render_probe_input;
    co_await set_source_showing(client, std::move(name), false);
}

asio::awaitable<void> remove_render_probe(obsws::Client& client) {
    std::string name = render_probe_input;
    co_await remove_required_input(client, std::move(name));
}

asio::awaitable<void> clear_render_probe(obsws::Client& client) {
    // The list is read first, so that without a leftover nothing is released or removed. A failed
    // request ends the clean-up quietly.
    auto inputs = co_await client.call("GetInputList");
    if (!inputs) co_return;
    bool left = false;
    if (auto list = inputs->find("inputs"); list != inputs->end() && list->is_array())
        for (const auto& input : *list)
            left = left || (input.is_object() && input.value("inputName", std::string()) == render_probe_input);
    if (!left) co_return;
    co_await release_render_probe(client);
    co_await remove_render_probe(client);
}

asio::awaitable<ui_event::BrowserProbeResult> finish_render_probe(obsws::Client& client,
                                                                  ui_event::BrowserProbeResult outcome) {
    // The outcome was settled before the clean-up and is returned unchanged, however these two
    // steps go.
    co_await release_render_probe(client);
    co_await remove_render_probe(client);
    co_return outcome;
}

}  // namespace obs
