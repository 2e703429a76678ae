// Destinations and their keys in the App: older one-shape records merged once per run, the key
// cache the destination views read, and whether a destination is set up.
#include "app/app.h"

#include "destinations/key_store.h"
#include "destinations/merge_shapes.h"
#include "destinations/rules.h"

#include <fmt/format.h>

#include <algorithm>

destinations::KeyStore& App::stream_keys() {
    return services_.stream_keys ? *services_.stream_keys : destinations::system_key_store();
}

void App::merge_destination_keys() {
    if (std::exchange(live_.destinations_merged, true)) return;
    const auto count_before = settings_.destinations.size();
    auto merged = destinations::merge_shapes(std::move(settings_.destinations));
    for (const auto& rename : merged.renames) {
        if (auto moved = stream_keys().move_key(settings_.stream_keys_in_keychain, rename.from, rename.to); !moved)
            set_status(fmt::format("Couldn't move a stream key while merging destinations: {}", moved.error()), true);
    }
    settings_.destinations = std::move(merged.destinations);
    auto gone = [&](const korvane::Uuid& id) {
        return std::none_of(settings_.destinations.begin(), settings_.destinations.end(),
                            [&](const show::Destination& d) { return d.id == id; });
    };
    std::erase_if(live_.show_destinations, gone);
    std::erase_if(settings_.last_destinations, gone);
    const bool changed = !merged.renames.empty() || settings_.destinations.size() != count_before;
    if (!changed) return;
    if (live_.show_destinations.empty() && settings_.last_destinations.empty())
        for (const auto& d : settings_.destinations) live_.show_destinations.push_back(d.id);
    if (!in_tutorial_run()) settings_.last_destinations = live_.show_destinations;
    save_settings();
    live_.stream_key_cache.reset();
}

void App::fill_stream_key_cache() {
    if (live_.stream_key_cache) return;
    retry_key_removals();
    std::map<std::string, std::string> cache;
    for (const auto& d : settings_.destinations) {
        for (bool portrait : {false, true}) {
            auto name = destinations::key_name(d.id, portrait);
            auto found = stream_keys().read_key(settings_.stream_keys_in_keychain, name);
            if ((found && *found) || live_.unstored_keys.contains(name)) cache[name] = std::string(app::masked_key);
        }
    }
    live_.stream_key_cache = std::move(cache);
}

bool App::destination_is_set_up(const korvane::Uuid& id) const {
    auto d = std::find_if(settings_.destinations.begin(), settings_.destinations.end(),
                          [&](const show::Destination& x) { return x.id == id; });
    if (d == settings_.destinations.end() || !live_.stream_key_cache) return false;
    return destinations::is_set_up(*d, [&](const std::string& name) { return live_.stream_key_cache->contains(name); });
}
