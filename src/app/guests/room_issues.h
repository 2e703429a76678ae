#pragma once
// What the room panel's issue rows are made of: guest shots that show black (the operator's
// ignored ones and kicked guests' shots left out), and the places an invited guest may be seated in.
#include "app/desk_hooks/live_guests.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace app {

struct BlackGuestShot {
    ShotId shot;
    StaleGuestLink link;
    bool operator==(const BlackGuestShot&) const = default;
};
std::vector<BlackGuestShot> black_guest_shots(const GuestView& view, const std::map<std::string, Clock::time_point>& kicked,
                                              const std::set<ShotId>& ignored);
// "⚠ 1 guest shot is showing black", "⚠ 2 guest shots are showing black".
std::string black_shots_title(std::size_t count);
// The names of the places, in order, once each, without the Spotlight shot.
std::vector<std::string> invite_seat_candidates(const std::vector<GuestPlace>& places, const ShowModel& show);

}  // namespace app
