/*
 * Asks OBS for one source's filters and turns the answer into typed entries, sent to the user
 * interface as a single event under the caller's tag.
 */
#include "obs/filter_list_refresh.h"

#include "obsws/client.h"

namespace obs {

using json = nlohmann::json;

std::vector<ui_event::FilterInfo> filter_entries(const json& reply) {
    std::vector<ui_event::FilterInfo> entries;
    // A missing key gives an empty array, while a null or other wrong type is caught by the next
    // test; reply itself must be a JSON object, since value() throws on anything else.
    auto filters = reply.value("filters", json::array());
    if (!filters.is_array()) return entries;
    for (const auto& f : filters) {
        if (!f.is_object()) continue;
        auto name = f.value("filterName", json());
        if (!name.is_string()) continue;
        ui_event::FilterInfo entry;
        entry.name = name.get<std::string>();
        auto kind = f.value("filterKind", json());
        if (kind.is_string()) entry.kind = kind.get<std::string>();
        auto settings = f.value("filterSettings", json());
        // Only the name is required: an entry with just a filterName gets an empty settings object
        // and counts as enabled.
        entry.settings = settings.is_object() ? settings : json::object();
        auto enabled = f.value("filterEnabled", json());
        entry.enabled = enabled.is_boolean() ? enabled.get<bool>() : true;
        entries.push_back(std::move(entry));
    }
    return entries;
}

boost::asio::awaitable<void> refresh_filter_list(obsws::Client& client, UiEventSender events, std::string source,
                                                 std::uint64_t tag) {
    json data = {{"sourceName", source}};
    auto reply = co_await client.call("GetSourceFilterList", std::move(data));
    if (!reply) {
        events.send(ui_event::FilterEditorNote{tag, "Refresh filters failed on '" + source + "': " + reply.error().text()});
        co_return;
    }
    events.send(ui_event::InputFilters{tag, filter_entries(*reply)});
}

}  // namespace obs
