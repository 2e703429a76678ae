/*
 * Applies filter edits to a list of sources through obsws requests, strictly one request at a
 * time. The commands at the end copy their arguments into one_shot tasks, whose bodies are the
 * coroutines above them. Removing, enabling and changing settings share one loop that differs only
 * in request name, data and wording. Adding has its own loop, because it first reads which filters
 * a source already has. Failures meet in one reporting function, and no failure ends a loop early.
 */
#include "obs/global_filters.h"

#include "obs/one_shot.h"
#include "obs/shots/look_filters.h"
#include "obsws/client.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// The same text goes out as two events; the first takes a copy, so the move has to stay in the
// second.
void report(const UiEventSender& events, std::string text) {
    events.send(ui_event::Error{text});
    events.send(ui_event::FilterEditResult{std::move(text)});
}

// One request per source, in order; each failure reported as "{what} Global Filters filter '{}'
// {after}failed on '{}': {}".
asio::awaitable<void> for_each_source(ClientRef client, UiEventSender events, std::vector<std::string> sources,
                                      std::string request, json data, std::string filter, const char* what,
                                      const char* after) {
    // What and after are plain pointers that must stay valid across the awaits; the callers pass
    // string literals. After carries its own trailing space: "Set" and "enabled " give "Set Global
    // Filters filter 'Blur' enabled failed on 'Cam'", and an empty one leaves no double space.
    for (const auto& source : sources) {
        // Each source needs its own copy, since the request data is moved into the call.
        json one = data;
        one["sourceName"] = source;
        one["filterName"] = filter;
        auto reply = co_await client->call(request, std::move(one));
        if (!reply) report(events, fmt::format("{} Global Filters filter '{}' {}failed on '{}': {}", what, filter, after,
                                               source, reply.error().text()));
    }
}

}  // namespace

asio::awaitable<void> add_global_filters(ClientRef client, UiEventSender events, std::vector<std::string> sources,
                                         std::vector<GlobalFilter> filters) {
    for (const auto& source : sources) {
        // An unreadable list counts as no filters: what exists then fails with OBS's own answer.
        auto list = co_await filter_list(*client, source);
        // The list is read once per source, before the creates, and isn't updated by them.
        json present = list ? *list : json::array();
        for (const auto& filter : filters) {
            // The match is by name alone: a filter already there keeps its own kind, settings and
            // enabled state, even where they differ from those asked for.
            if (has_filter(present, filter.name)) continue;
            json create = {{"sourceName", source}, {"filterName", filter.name}, {"filterKind", filter.kind},
                           {"filterSettings", filter.settings}};
            auto created = co_await client->call("CreateSourceFilter", std::move(create));
            if (!created) {
                report(events, fmt::format("Add Global Filters filter '{}' failed on '{}': {}", filter.name, source,
                                           created.error().text()));
                continue;
            }
            // CreateSourceFilter has no field for the enabled state and makes the filter enabled,
            // so one wanted off takes a second request once it exists.
            if (!filter.enabled) {
                json off = {{"sourceName", source}, {"filterName", filter.name}, {"filterEnabled", false}};
                co_await client->call("SetSourceFilterEnabled", std::move(off));
            }
        }
    }
}

asio::awaitable<void> remove_global_filter(ClientRef client, UiEventSender events, std::vector<std::string> sources,
                                           std::string filter) {
    std::string request = "RemoveSourceFilter";
    json data = json::object();
    co_await for_each_source(client, events, std::move(sources), std::move(request), std::move(data), filter, "Remove",
                             "");
}

asio::awaitable<void> set_global_filter_enabled(ClientRef client, UiEventSender events,
                                                std::vector<std::string> sources, std::string filter, bool enabled) {
    std::string request = "SetSourceFilterEnabled";
    json data = {{"filterEnabled", enabled}};
    co_await for_each_source(client, events, std::move(sources), std::move(request), std::move(data), filter, "Set",
                             "enabled ");
}

asio::awaitable<void> set_global_filter_settings(ClientRef client, UiEventSender events,
                                                 std::vector<std::string> sources, std::string filter, json settings) {
    std::string request = "SetSourceFilterSettings";
    // With overlay true OBS lays the given settings over the present ones: {"a":1,"b":2} edited
    // with {"b":3} becomes {"a":1,"b":3}. With false, the keys not named would fall back to their
    // defaults.
    json data = {{"filterSettings", std::move(settings)}, {"overlay", true}};
    co_await for_each_source(client, events, std::move(sources), std::move(request), std::move(data), filter, "Set",
                             "settings ");
}

void add_filter(ObsHandle& obs, std::vector<std::string> sources, std::vector<GlobalFilter> filters) {
    // The lambda isn't a coroutine; it passes its captures by value into one, so the coroutine's
    // frame owns copies and doesn't depend on the lambda staying alive. The three commands below
    // work the same way.
    one_shot(obs, "add filter", NotConnected::Silent, [sources, filters](ClientRef client, UiEventSender events) {
        return add_global_filters(client, events, sources, filters);
    });
}

void remove_filter(ObsHandle& obs, std::vector<std::string> sources, std::string filter) {
    one_shot(obs, "remove filter", NotConnected::Silent, [sources, filter](ClientRef client, UiEventSender events) {
        return remove_global_filter(client, events, sources, filter);
    });
}

void set_filter_enabled(ObsHandle& obs, std::vector<std::string> sources, std::string filter, bool enabled) {
    one_shot(obs, "set filter enabled", NotConnected::Silent, [sources, filter, enabled](ClientRef c, UiEventSender e) {
        return set_global_filter_enabled(c, e, sources, filter, enabled);
    });
}

void set_filter_settings(ObsHandle& obs, std::vector<std::string> sources, std::string filter, json settings) {
    one_shot(obs, "set filter settings", NotConnected::Silent, [sources, filter, settings](ClientRef c, UiEventSender e) {
        return set_global_filter_settings(c, e, sources, filter, settings);
    });
}

}  // namespace obs
