/*
 * Runs edits of a source's filters as OBS requests and reads the filter list back after each one.
 * A command copies its arguments into a `one_shot` job; the job calls a task function, which
 * builds the request data and failure text and hands both to one shared coroutine. That coroutine
 * sends the request, reports a failure and refreshes the list, with the caller's request number
 * going along to both messages. Opening OBS's own filter dialog goes another way: it checks for
 * the client itself and spawns on the runtime.
 */
#include "obs/layer_filters.h"
#include "obs/obs_runtime.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include "obs/filter_list_refresh.h"
#include "obs/one_shot.h"
#include "private_obs/watchdog.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {


// One edit: the request, its failure noted (unless `quiet` says it isn't one), then the read-back.
asio::awaitable<void> edit_then_refresh(ClientRef client, UiEventSender events, std::uint64_t request,
                                        std::string source, std::string type, json data, std::string failure_text,
                                        bool quiet_when_exists) {
    // `source` is copied into the request, not moved, because the refresh at the end still needs
    // it.
    data["sourceName"] = source;
    auto reply = co_await client->call(std::move(type), std::move(data));
    // With `quiet_when_exists`, only the "resource already exists" status goes unreported; every
    // other failure, a refused kind for instance, still makes a note. The note is sent before the
    // refresh, and neither outcome returns early, so the list is read again after a failed edit
    // too.
    if (!reply && !(quiet_when_exists && reply.error().is_status(obsws::status::resource_already_exists))) {
        events.send(ui_event::FilterEditorNote{request, failure_text + reply.error().text()});
    }
    co_await refresh_filter_list(*client, events, std::move(source), request);
}

}  // namespace

// The task bodies are plain functions handing back the edit's coroutine: its arguments are
// built here, where braced lists and the failure text (read before `source` moves) are safe.
asio::awaitable<void> add_layer_filter_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                            std::string source, ui_event::FilterInfo filter) {
    auto failure = fmt::format("Add filter '{}' failed on '{}': ", filter.name, source);
    json data = {{"filterName", filter.name}, {"filterKind", filter.kind}, {"filterSettings", filter.settings}};
    // The closing `true` keeps an add quiet when the source already has a filter of that name: the
    // list read afterwards shows the one that is there. The other edits pass false, so all their
    // failures are noted.
    return edit_then_refresh(client, events, request, std::move(source), "CreateSourceFilter", std::move(data),
                             std::move(failure), true);
}

asio::awaitable<void> remove_layer_filter_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                               std::string source, std::string filter) {
    auto failure = fmt::format("Remove filter '{}' failed on '{}': ", filter, source);
    return edit_then_refresh(client, events, request, std::move(source), "RemoveSourceFilter",
                             {{"filterName", filter}}, std::move(failure), false);
}

asio::awaitable<void> set_layer_filter_enabled_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                                    std::string source, std::string filter, bool enabled) {
    auto failure = fmt::format("Set filter '{}' enabled failed on '{}': ", filter, source);
    return edit_then_refresh(client, events, request, std::move(source), "SetSourceFilterEnabled",
                             {{"filterName", filter}, {"filterEnabled", enabled}}, std::move(failure), false);
}

asio::awaitable<void> set_layer_filter_settings_task(ClientRef client, UiEventSender events, std::uint64_t request,
                                                     std::string source, std::string filter, json settings) {
    auto failure = fmt::format("Set filter '{}' settings failed on '{}': ", filter, source);
    // With `overlay` true OBS lays the given settings over the filter's present ones, so a caller
    // may send just the keys that changed. With false, keys left out would fall back to their
    // defaults.
    json data = {{"filterName", filter}, {"filterSettings", std::move(settings)}, {"overlay", true}};
    return edit_then_refresh(client, events, request, std::move(source), "SetSourceFilterSettings", std::move(data),
                             std::move(failure), false);
}

void add_layer_filter(ObsHandle& obs, std::uint64_t request, std::string source, ui_event::FilterInfo filter) {
    // The lambda captures by value because the job runs after this function's arguments are gone.
    // It isn't a coroutine itself: it returns one whose parameters are taken by value, so the
    // running edit holds its own copies and doesn't lean on the lambda. The three commands below
    // work the same way.
    one_shot(obs, "add layer filter", NotConnected::Silent, [=](ClientRef c, UiEventSender e) {
        return add_layer_filter_task(c, e, request, source, filter);
    });
}

void remove_layer_filter(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter) {
    one_shot(obs, "remove layer filter", NotConnected::Silent, [=](ClientRef c, UiEventSender e) {
        return remove_layer_filter_task(c, e, request, source, filter);
    });
}

void set_layer_filter_enabled(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter,
                              bool enabled) {
    one_shot(obs, "set layer filter enabled", NotConnected::Silent, [=](ClientRef c, UiEventSender e) {
        return set_layer_filter_enabled_task(c, e, request, source, filter, enabled);
    });
}

void set_layer_filter_settings(ObsHandle& obs, std::uint64_t request, std::string source, std::string filter,
                               json settings) {
    one_shot(obs, "set layer filter settings", NotConnected::Silent, [=](ClientRef c, UiEventSender e) {
        return set_layer_filter_settings_task(c, e, request, source, filter, settings);
    });
}

void refresh_audio_filters(ObsHandle& obs, std::uint64_t request, std::string source) {
    one_shot(obs, "refresh audio filters", NotConnected::Silent,
             [=](ClientRef c, UiEventSender e) -> asio::awaitable<void> {
                 // Here the lambda is itself the coroutine, so `source` and `request` are read
                 // from its captures, which must live until the refresh has ended.
                 co_await refresh_filter_list(*c, e, source, request);
             });
}

void open_input_filters(ObsHandle& obs, std::string input) {
    // The client is fetched once and captured, so the request goes to the very connection that was
    // checked. Without one the function returns before OBS is brought forward.
    auto client = obs.client();
    if (!client) return;
    private_obs::open_obs_app();
    obs.runtime().spawn("open filters", [client, events = obs.events(), input]() -> asio::awaitable<void> {
        json data = {{"inputName", input}};
        auto reply = co_await client->call("OpenInputFiltersDialog", std::move(data));
        // No request number comes with this call, so a failure goes out as a general Error and not
        // as a note to a filter editor.
        if (!reply) events.send(ui_event::Error{"open filters: " + reply.error().text()});
    });
}

}  // namespace obs
