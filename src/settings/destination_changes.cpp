/*
 * Edits the destination list and the two lists that refer to it by id: the last show's choice and
 * the removals still to be tried. `drop_destination` clears the id from the removals but not from
 * `last_destinations`, so `forget_gone_last_destinations` has to run after it. A removal is kept
 * only while its destination is still listed, since `forget_removals_of_gone_destinations`
 * discards the others.
 */
#include "settings/destination_changes.h"

#include <algorithm>
#include <utility>

namespace settings {

namespace {

bool has_destination(const AppSettings& settings, const korvane::Uuid& id) {
    return std::any_of(settings.destinations.begin(), settings.destinations.end(),
                       [&](const show::Destination& d) { return d.id == id; });
}

}  // namespace

void keep_destination(AppSettings& settings, show::Destination destination) {
    for (auto& d : settings.destinations)
        if (d.id == destination.id) {
            // The edited one takes the old one's place in the list. `destination` is moved from
            // here, so its id can't be compared again and the loop has to end.
            d = std::move(destination);
            return;
        }
}

void forget_gone_last_destinations(AppSettings& settings) {
    std::erase_if(settings.last_destinations, [&](const korvane::Uuid& id) { return !has_destination(settings, id); });
}

void drop_destination(AppSettings& settings, const korvane::Uuid& id) {
    std::erase_if(settings.destinations, [&](const show::Destination& d) { return d.id == id; });
    std::erase(settings.destinations_to_remove, id);
}

void note_destination_removal(AppSettings& settings, const korvane::Uuid& id) {
    auto& removals = settings.destinations_to_remove;
    if (std::find(removals.begin(), removals.end(), id) == removals.end()) removals.push_back(id);
}

bool forget_removals_of_gone_destinations(AppSettings& settings) {
    return std::erase_if(settings.destinations_to_remove,
                         [&](const korvane::Uuid& id) { return !has_destination(settings, id); }) > 0;
}

}  // namespace settings
