/*
 * Supplies the rules both filter stacks share: the settings a new filter starts with, the order
 * names are shown in, how a settings update is merged, and how an edit is read from JSON. The
 * functions keep no state. Parsing yields a FilterChange or an error text, and AudioDesk applies
 * such changes, calling on the defaults for an Add and on the merge for a global SetSettings.
 */
#include "app/audio/audio_filters.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace app {

using Json = nlohmann::json;

// The strings must match the `kind` column of filter_kinds; a kind added there without a branch
// here starts with an empty object. The u suffix makes a value a JSON integer, where 10.0 is
// stored as a float.
Json audio_filter_default_settings(std::string_view kind) {
    if (kind == "gain_filter") return Json{{"db", 0.0}};
    if (kind == "compressor_filter")
        return Json{{"ratio", 10.0}, {"threshold", -18.0}, {"attack_time", 6u}, {"release_time", 60u}, {"output_gain", 0.0}};
    if (kind == "limiter_filter") return Json{{"threshold", -3.0}, {"release_time", 60u}};
    if (kind == "noise_gate_filter")
        return Json{{"open_threshold", -26.0}, {"close_threshold", -32.0}, {"attack_time", 25u}, {"hold_time", 200u},
                    {"release_time", 150u}};
    if (kind == "noise_suppress_filter_v2") return Json{{"method", "rnnoise"}, {"suppress_level", -30.0}};
    return Json::object();
}

// The comparison is with the OBS name, not the checkbox label: "Gain" gives 1, while "Gain
// (volume)" counts as unknown and gives the largest size_t.
std::size_t filter_display_position(std::string_view name) {
    for (std::size_t i = 0; i < std::size(filter_kinds); ++i)
        if (filter_kinds[i].name == name) return i;
    return std::numeric_limits<std::size_t>::max();
}

std::vector<std::string> filter_display_names(const std::vector<AudioFilter>& filters) {
    std::vector<std::string> names;
    for (const auto& f : filters) names.push_back(f.name);
    // For "My EQ", "Gain", "Noise Suppression" the positions are max, 1 and 0, so the result is
    // "Noise Suppression", "Gain", "My EQ".
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return filter_display_position(a) < filter_display_position(b);
    });
    return names;
}

// The merge is one level deep: a nested object in `update` replaces the stored one whole. Keys are
// never removed, and an update that is not an object, null included, takes the place of all stored
// settings.
void merge_filter_settings(Json& stored, const Json& update) {
    if (!stored.is_object() || !update.is_object()) {
        stored = update;
        return;
    }
    for (const auto& [key, value] : update.items()) stored[key] = value;
}

namespace {

korvane::Result<std::string> text_key(const Json& body, const char* key) {
    // The order of the tests matters: contains has to come before body[key], because operator[] on
    // a const JSON object must not be given a missing key.
    if (!body.is_object() || !body.contains(key) || !body[key].is_string())
        return korvane::fail(fmt::format("a filter change needs \"{}\" as a text", key));
    return body[key].get<std::string>();
}

}  // namespace

korvane::Result<FilterChange> filter_change_from_json(const Json& json) {
    if (!json.is_object() || json.size() != 1)
        return korvane::fail("a filter change is one of {\"Add\": …}, {\"Remove\": …}, {\"SetEnabled\": …}, {\"SetSettings\": …}");
    const auto& [tag, body] = *json.items().begin();
    // All four forms carry a name, so it is read before the tag is looked at. {"Mute": {}}
    // therefore fails on the missing name, and {"Mute": {"name": "Gain"}} on the unknown tag.
    auto name = text_key(body, "name");
    if (!name) return std::unexpected(name.error());
    if (tag == "Add") {
        auto kind = text_key(body, "kind");
        if (!kind) return std::unexpected(kind.error());
        return FilterChange{filter_change::Add{*kind, *name}};
    }
    if (tag == "Remove") return FilterChange{filter_change::Remove{*name}};
    if (tag == "SetEnabled") {
        // text_key has already refused a body that is not an object, so only the field itself is
        // tested here.
        if (!body.contains("enabled") || !body["enabled"].is_boolean())
            return korvane::fail("SetEnabled needs \"enabled\" as true or false");
        return FilterChange{filter_change::SetEnabled{*name, body["enabled"].get<bool>()}};
    }
    if (tag == "SetSettings") {
        if (!body.contains("settings")) return korvane::fail("SetSettings needs \"settings\"");
        return FilterChange{filter_change::SetSettings{*name, body["settings"]}};
    }
    return korvane::fail(fmt::format("unknown filter change \"{}\"", tag));
}

// A new gain filter named Gain reads: Gain(gain_filter, on) {"db":0.0}
std::string filter_text(const AudioFilter& filter) {
    return fmt::format("{}({}, {}) {}", filter.name, filter.kind, filter.enabled ? "on" : "off", filter.settings.dump());
}

}  // namespace app
