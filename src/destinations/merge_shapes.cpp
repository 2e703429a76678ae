/*
 * Turns one-shape destination records into records with a flag for each shape, and lists the key
 * names that change on the way. Records are handled in list order, so the first one of a platform
 * is what later ones fold into. The stored keys themselves aren't touched: whoever calls this has
 * to carry out the renames.
 */
#include "destinations/merge_shapes.h"

#include "destinations/platforms.h"
#include "settings/destination_changes.h"

#include <algorithm>
#include <utility>

namespace destinations {

MergedDestinations merge_shapes(std::vector<show::Destination> list) {
    MergedDestinations out;
    for (auto& d : list) {
        // A record without a shape is already current and passes unchanged, but later one-shape
        // records of its platform can still fold into it.
        if (!d.shape) {
            out.destinations.push_back(std::move(d));
            continue;
        }
        const bool portrait = *d.shape == show::StreamShape::Portrait;
        const bool on = d.enabled.value_or(true);
        // Read before the record is moved from. The old key name is the bare id.
        std::string old_name = d.id.to_string();
        std::string new_name;
        auto same_platform = std::find_if(out.destinations.begin(), out.destinations.end(),
                                          [&](const show::Destination& m) { return m.platform == d.platform; });
        // Custom records never fold, so two of them stay two. Otherwise, a landscape record A
        // followed by a portrait B leaves only A, with its portrait flag taken from B, and B's key
        // renamed to A's portrait name.
        if (d.platform != show::StreamPlatform::Custom && same_platform != out.destinations.end()) {
            (portrait ? same_platform->portrait : same_platform->landscape) = on;
            new_name = key_name(same_platform->id, portrait);
        } else {
            // From here on d is moved from, so everything below reads merged.
            show::Destination merged = std::move(d);
            if (merged.platform != show::StreamPlatform::Custom)
                merged.name = std::string(platform_defaults(merged.platform).display_name);
            // Only the record's own shape can be on; the other stays off unless a later record
            // folds in.
            merged.landscape = !portrait && on;
            merged.portrait = portrait && on;
            merged.shape.reset();
            merged.enabled.reset();
            new_name = key_name(merged.id, portrait);
            out.destinations.push_back(std::move(merged));
        }
        if (old_name != new_name) out.renames.push_back({std::move(old_name), std::move(new_name)});
    }
    return out;
}

std::vector<KeyRename> merge_shapes_in(settings::AppSettings& settings) {
    auto merged = merge_shapes(std::move(settings.destinations));
    settings.destinations = std::move(merged.destinations);
    // Runs once the merged list is in place, since it has to see which records are gone.
    settings::forget_gone_last_destinations(settings);
    return std::move(merged.renames);
}

}  // namespace destinations
