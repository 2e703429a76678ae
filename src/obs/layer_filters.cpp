#include "obs/layer_filters.h"

#include "obs/filter_list_refresh.h"
#include "private_obs/watchdog.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

constexpr int already_exists = 601;

// One edit: the request, its failure noted (unless `quiet` says it isn't one), then the read-back.
asio::awaitable<void> edit_then_refresh(ClientRef client, UiEventSender events, std::uint64_t request,
                                        std::string source, std::string type, json data, std::string failure_text,
                                        bool quiet_when_exists) {
    data["sourceName"] = source;
    auto reply = co_await client->call(std::move(type), std::move(data));
    if (!reply && !(quiet_when_exists && reply.error().is_status(already_exists))) {
        events.send(ui_event::FilterEditorNote{request, failure_text + reply.error().text()});
    }
    co_await refresh_filter_list(*client, events, std::move(source), request);
}

template <class Body>
void start(ObsHandle& obs, const char* name, Body body) {
    auto client = obs.client();
    if (!client) return;
    obs.spawn(name, [client, events = obs.events(), body = std::move(body)] { return body(client, events); });
}

}  // namespace

asio::awaitable<void> add_layer_filter_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                            std::string source, ui_event::FilterInfo filter) {
    std::string type = "CreateSourceFilter";
    json data = {{"filterName", filter.name}, {"filterKind", filter.kind}, {"filterSettings", filter.settings}};
    std::string failure = fmt::format("Add filter '{}' failed on '{}': ", filter.name, source);
    co_await edit_then_refresh(client, events, request, std::move(source), std::move(type), std::move(data),
                               std::move(failure), true);
}

asio::awaitable<void> remove_layer_filter_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                               std::string source, std::string filter) {
    std::string type = "RemoveSourceFilter";
    json data = {{"filterName", filter}};
    std::string failure = fmt::format("Remove filter '{}' failed on '{}': ", filter, source);
    co_await edit_then_refresh(client, events, request, std::move(source), std::move(type), std::move(data),
                               std::move(failure), false);
}

asio::awaitable<void> set_layer_filter_enabled_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                                    std::string source, std::string filter, bool enabled) {
    std::string type = "SetSourceFilterEnabled";
    json data = {{"filterName", filter}, {"filterEnabled", enabled}};
    std::string failure = fmt::format("Set filter '{}' enabled failed on '{}': ", filter, source);
    co_await edit_then_refresh(client, events, request, std::move(source), std::move(type), std::move(data),
                               std::move(failure), false);
}

asio::awaitable<void> set_layer_filter_settings_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                                     std::string source, std::string filter, json settings) {
    std::string type = "SetSourceFilterSettings";
    json data = {{"filterName", filter}, {"filterSettings", std::move(settings)}, {"overlay", true}};
    std::string failure = fmt::format("Set filter '{}' settings failed on '{}': ", filter, source);
    co_await edit_then_refresh(client, events, request, std::move(source), std::move(type), std::move(data),
                               std::move(failure), false);
}

void add_layer_filter(ObsHandle& obs, std::uint64_t request, std::string source, ui_event::FilterInfo filter) {
    start(obs, "add layer filter", [=](ClientRef c, UiEventSender e) {
        return add_layer_filter_task(c, e, request, source, filter);
    });
}

void remove_layer_filter(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter) {
    start(obs, "remove layer filter", [=](ClientRef c, UiEventSender e) {
        return remove_layer_filter_task(c, e, request, source, filter);
    });
}

void set_layer_filter_enabled(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter,
                              bool enabled) {
    start(obs, "set layer filter enabled", [=](ClientRef c, UiEventSender e) {
        return set_layer_filter_enabled_task(c, e, request, source, filter, enabled);
    });
}

void set_layer_filter_settings(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter,
                               json settings) {
    start(obs, "set layer filter settings", [=](ClientRef c, UiEventSender e) {
        return set_layer_filter_settings_task(c, e, request, source, filter, settings);
    });
}

void refresh_audio_filters(ObsHandle& obs, std::uint64_t request, std::string source) {
    start(obs, "refresh audio filters", [=](ClientRef c, UiEventSender e) -> asio::awaitable<void> {
        co_await refresh_filter_list(*c, e, source, request);
    });
}

void open_input_filters(ObsHandle& obs, std::string input) {
    auto client = obs.client();
    if (!client) return;
    private_obs::open_obs_app();
    obs.spawn("open filters", [client, events = obs.events(), input]() -> asio::awaitable<void> {
        json data = {{"inputName", input}};
        auto reply = co_await client->call("OpenInputFiltersDialog", std::move(data));
        if (!reply) events.send(ui_event::Error{"open filters: " + reply.error().text()});
    });
}

}  // namespace obs
