#include "obs/json_fields.h"
#include "obs/obs_runtime.h"
#include "obs/obs_windows.h"
#include "obsws/client.h"

#include "obs/companion_vendor.h"
#include "obs/one_shot.h"
#include "obs/run_blocking.h"
#include "private_obs/desktop.h"
#include "private_obs/obs_log.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"

#include <fmt/format.h>

#include <thread>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// Hides the private OBS's windows when it runs (nothing to do for showing).
void hide_obs_on_desktop(bool show) {
    if (show) return;
    auto pid = private_obs::running_pid();
    if (!pid) return;
    private_obs::open_desktop()->hide_windows(*pid);
}

}  // namespace

const char* video_mix_type(VideoMixKind kind) {
    switch (kind) {
        case VideoMixKind::Preview: return "OBS_WEBSOCKET_VIDEO_MIX_TYPE_PREVIEW";
        case VideoMixKind::Program: return "OBS_WEBSOCKET_VIDEO_MIX_TYPE_PROGRAM";
        case VideoMixKind::Multiview: return "OBS_WEBSOCKET_VIDEO_MIX_TYPE_MULTIVIEW";
    }
    return "OBS_WEBSOCKET_VIDEO_MIX_TYPE_PREVIEW";
}

asio::awaitable<void> open_input_properties_task(ClientRef client, UiEventSender events, std::string input) {
    json data = {{"inputName", input}};
    auto reply = co_await client->call("OpenInputPropertiesDialog", std::move(data));
    if (!reply) events.send(ui_event::Error{"open properties: " + reply.error().text()});
}

asio::awaitable<void> open_projector_task(ClientRef client, UiEventSender events, VideoMixKind kind) {
    json data = {{"videoMixType", video_mix_type(kind)}, {"monitorIndex", -1}};
    auto reply = co_await client->call("OpenVideoMixProjector", std::move(data));
    if (!reply) events.send(ui_event::Error{"open projector: " + reply.error().text()});
}

asio::awaitable<void> show_obs_main_window(ClientRef client, asio::any_io_executor blocking, bool show) {
    json data = {{"show", show}};
    std::string vendor(plugin_vendor);
    auto reply = co_await client->call_vendor(vendor, "main_window", std::move(data));
    if (reply && reply_ok(*reply)) co_return;
    std::string reason = "no reason";
    if (!reply) {
        reason = reply.error().text();
    } else if (auto error = reply->find("error"); error != reply->end() && error->is_string()) {
        reason = error->get<std::string>();
    }
    private_obs::log(fmt::format("main window {} by the plugin failed ({}); hiding the app instead",
                                 show ? "shown" : "hidden", reason));
    auto hide = [show] {
        hide_obs_on_desktop(show);
        return true;
    };
    co_await run_blocking(blocking, hide);
}

asio::awaitable<void> set_projectors_on_top_task(ClientRef client, UiEventSender events, std::optional<bool> enabled) {
    json data = nullptr;  // a question only: obs-websocket 5.1 refuses an empty object
    if (enabled) data = {{"enabled", *enabled}};
    std::string vendor(plugin_vendor);
    auto reply = co_await client->call_vendor(vendor, "projector_on_top", std::move(data));
    if (!reply || !reply_ok(*reply)) co_return;
    events.send(ui_event::PluginAnswered{});
    if (auto state = reply->find("enabled"); state != reply->end() && state->is_boolean())
        events.send(ui_event::ProjectorsOnTop{state->get<bool>()});
}

void open_input_properties(ObsHandle& obs, std::string input) {
    private_obs::let_obs_dialogs_show();
    one_shot(obs, "open properties", NotConnected::Silent, [input](ClientRef client, UiEventSender events) {
        return open_input_properties_task(client, events, input);
    });
}

void open_projector(ObsHandle& obs, VideoMixKind kind) {
    one_shot(obs, "open projector", NotConnected::Report,
             [kind](ClientRef client, UiEventSender events) { return open_projector_task(client, events, kind); });
}

void show_obs_window(ObsHandle& obs, bool show) {
    if (!show) private_obs::obs_out_of_sight_again();
    auto client = obs.client();
    if (!client) {
        std::thread([show] { hide_obs_on_desktop(show); }).detach();
        return;
    }
    obs.runtime().spawn("show obs window", [client, blocking = obs.runtime().blocking_executor(), show] {
        return show_obs_main_window(client, blocking, show);
    });
}

void set_projectors_on_top(ObsHandle& obs, std::optional<bool> enabled) {
    one_shot(obs, "projectors on top", NotConnected::Silent, [enabled](ClientRef client, UiEventSender events) {
        return set_projectors_on_top_task(client, events, enabled);
    });
}

}  // namespace obs
