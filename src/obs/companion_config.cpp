/*
 * Asks the companion plugin two questions and turns the answers into one CompanionConfig event.
 * The requests run one after the other in a one-shot task, and the conversion is kept apart from
 * the asking, so it works on plain JSON.
 */
#include "obs/companion_config.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/one_shot.h"
#include "obsws/client.h"

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

asio::awaitable<std::optional<json>> ask_config(obsws::Client& client, std::string request) {
    // A question only: obs-websocket 5.1 refuses an empty object.
    auto reply = co_await client.call_vendor(std::string(plugin_vendor), std::move(request), json(nullptr));
    if (!reply) co_return std::nullopt;
    co_return *reply;
}

// A missing key or a value that isn't a boolean gives no value, so an unknown output is never
// reported as off.
std::optional<bool> config_flag(const json& reply, const char* key) {
    auto found = reply.find(key);
    if (found == reply.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

}  // namespace

ui_event::CompanionConfig companion_config_of(const std::optional<json>& renderer, const std::optional<json>& ndi_outputs) {
    ui_event::CompanionConfig config;
    // An empty renderer name counts as unanswered, like a missing one.
    if (renderer && reply_ok(*renderer))
        if (auto name = renderer->find("renderer"); name != renderer->end() && name->is_string() && !name->get<std::string>().empty())
            config.renderer = name->get<std::string>();
    if (ndi_outputs && reply_ok(*ndi_outputs)) {
        config.ndi_main = config_flag(*ndi_outputs, "main");
        config.ndi_preview = config_flag(*ndi_outputs, "preview");
    }
    return config;
}

void read_companion_config(ObsHandle& obs) {
    one_shot(obs, "companion configuration", NotConnected::Silent, [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
        auto renderer = co_await ask_config(*client, "renderer");
        auto ndi = co_await ask_config(*client, "ndi_outputs");
        // One answer is enough for an event, with the other's fields left unknown; with neither,
        // nothing is sent.
        if (!renderer && !ndi) co_return;
        events.send(companion_config_of(renderer, ndi));
    });
}

}  // namespace obs
