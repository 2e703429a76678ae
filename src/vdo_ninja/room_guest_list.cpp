/*
 * Runs one guest list through two updates of the settings and reports a change made by either.
 */
#include "vdo_ninja/room_guest_list.h"

#include "settings/guest_room_changes.h"

namespace vdo_ninja {

bool take_room_guest_list(settings::AppSettings& settings, const std::vector<ApiGuestEntry>& latest,
                          const std::map<std::string, std::string>& names, const std::set<std::string>& kept_out) {
    std::vector<std::string> in_room;
    for (const auto& entry : latest) in_room.push_back(entry.stream_id);
    const bool walked_in = settings::note_walk_ins(settings, in_room, kept_out);
    // Called on its own line because `walked_in || merge_guest_list(...)` would skip the merge
    // whenever a walk-in was noted.
    const bool merged = merge_guest_list(settings.vdo_ninja_guests, latest, names, kept_out);
    return merged || walked_in;
}

}  // namespace vdo_ninja
