// Destinations and their keys on the desk: older one-shape records merged once per run, the key
// cache the destination views read, and whether a destination is set up. The keyring is asked
// off the frame; its answers come back in a later frame.
#include "app/going_live/going_live_desk.h"
#include "settings/app_settings.h"

#include "app/desk_context.h"
#include "app/desk_hooks/destination_views.h"
#include "app/keyring_jobs.h"
#include "destinations/key_store.h"
#include "destinations/merge_shapes.h"
#include "destinations/rules.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

destinations::KeyStore& app::GoingLiveDesk::stream_keys() {
    auto* own = hooks_->key_store();
    return own ? *own : destinations::system_key_store();
}

void app::GoingLiveDesk::merge_destination_keys() {
    if (std::exchange(live_.destinations_merged, true)) return;
    const auto count_before = settings().destinations.size();
    const auto renames = context_.merge_destination_shapes();
    if (!renames.empty()) {
        auto& keys = stream_keys();
        const bool in_keychain = settings().stream_keys_in_keychain;
        keyring().run(
            [&keys, in_keychain, renames] {
                std::vector<std::string> failures;
                for (const auto& rename : renames)
                    if (auto moved = keys.move_key(in_keychain, rename.from, rename.to); !moved)
                        failures.push_back(moved.error());
                return failures;
            },
            [this](const std::vector<std::string>& failures) {
                for (const auto& failure : failures)
                    set_status(fmt::format("Couldn't move a stream key while merging destinations: {}", failure), true);
                forget_key_cache();
            });
    }
    auto gone = [&](const korvane::Uuid& id) {
        return std::none_of(settings().destinations.begin(), settings().destinations.end(),
                            [&](const show::Destination& d) { return d.id == id; });
    };
    std::erase_if(live_.show_destinations, gone);
    const bool changed = !renames.empty() || settings().destinations.size() != count_before;
    if (!changed) return;
    if (live_.show_destinations.empty() && settings().last_destinations.empty())
        for (const auto& d : settings().destinations) live_.show_destinations.push_back(d.id);
    if (!in_tutorial_run()) context_.set_last_destinations(live_.show_destinations);
    else save_settings();
    forget_key_cache();
}

namespace {

// What one pass over the keyring found: the removals it tried again, the keys it holds, and
// the keys it couldn't read, each with its reason.
struct KeyCacheRead {
    std::vector<std::pair<korvane::Uuid, korvane::Result<void>>> removals;
    std::set<std::string> present;
    std::map<std::string, std::string> unread;
};

// How long a cache with keys the keyring couldn't read stands before it is asked again.
constexpr std::chrono::seconds unread_keys_retry{15};

}  // namespace

void app::GoingLiveDesk::fill_stream_key_cache() {
    // Keys a locked keyring kept back are asked for again, while the cache still shows the rest.
    const bool retry = live_.stream_key_cache && live_.key_cache_retry_at && now() >= *live_.key_cache_retry_at;
    if ((live_.stream_key_cache && !retry) || live_.key_cache_filling) return;
    live_.key_cache_retry_at.reset();
    live_.key_cache_filling = true;
    live_.key_cache_stale = false;
    // Removed destinations whose keys the keyring kept are tried again on the way; one whose
    // record is gone has nothing left to remove.
    context_.forget_removals_of_gone_destinations();
    std::vector<korvane::Uuid> removals;
    for (const auto& id : settings().destinations_to_remove)
        if (!live_.keys_being_removed.contains(id)) removals.push_back(id);
    std::vector<std::string> names;
    for (const auto& d : settings().destinations)
        for (bool portrait : {false, true}) names.push_back(destinations::key_name(d.id, portrait));
    auto& keys = stream_keys();
    const bool in_keychain = settings().stream_keys_in_keychain;
    keyring().run(
        [&keys, in_keychain, removals, names] {
            KeyCacheRead read;
            for (const auto& id : removals) read.removals.emplace_back(id, keys.forget_keys(id));
            for (const auto& name : names) {
                auto found = keys.read_key(in_keychain, name);
                if (found && *found) read.present.insert(name);
                else if (!found) read.unread.emplace(name, found.error());
            }
            return read;
        },
        [this, retry](const KeyCacheRead& read) {
            live_.key_cache_filling = false;
            if (!read.removals.empty()) key_removals_answered(read.removals);
            if (!read.unread.empty())
                diagnostics::log(fmt::format("Couldn't read the stream keys: {}", read.unread.begin()->second));
            // The keys changed while the keyring was read: the next frame asks again.
            if (std::exchange(live_.key_cache_stale, false) || (live_.stream_key_cache && !retry)) return;
            live_.unread_keys = read.unread;
            if (!read.unread.empty()) {
                live_.key_cache_retry_at = now() + unread_keys_retry;
                hooks_->request_repaint_after(unread_keys_retry);
            }
            std::map<std::string, std::string> cache;
            for (const auto& d : settings().destinations) {
                for (bool portrait : {false, true}) {
                    auto name = destinations::key_name(d.id, portrait);
                    if (read.present.contains(name) || live_.unstored_keys.contains(name))
                        cache[name] = std::string(app::masked_key);
                }
            }
            live_.stream_key_cache = std::move(cache);
        });
}

bool app::GoingLiveDesk::destination_is_set_up(const korvane::Uuid& id) const {
    auto d = std::find_if(settings().destinations.begin(), settings().destinations.end(),
                          [&](const show::Destination& x) { return x.id == id; });
    if (d == settings().destinations.end() || !live_.stream_key_cache) return false;
    return destinations::is_set_up(*d, [&](const std::string& name) { return live_.stream_key_cache->contains(name); });
}
