#pragma once
// The guest-page pass: the page of a guest shot that is neither in Preview nor on Program is
// parked on "about:blank" once it has been off screen for the transition plus 5 seconds (at once
// when its guest is being hung up, or when it was never on screen), and sent back to its link
// when it is staged again, so that guests off screen use no bandwidth.
#include "app/desk_hooks/guest_room_state.h"
#include "app/desk_hooks/live_guests.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One page to point somewhere: its link, or none to park it.
struct GuestPageCommand {
    ShotId shot;
    std::string input;
    std::optional<std::string> link;
    bool operator==(const GuestPageCommand&) const = default;
};

inline constexpr std::chrono::seconds guest_page_grace_extra{5};

// Runs one pass over the records and updates `pages`; the pages to send, in record order.
// `hung_up`: shots whose guest is being hung up, parked at once.
std::vector<GuestPageCommand> guest_page_pass(GuestPages& pages, const std::vector<GuestPageRecord>& records,
                                              const std::set<ShotId>& hung_up, Clock::time_point now,
                                              std::chrono::milliseconds transition);

}  // namespace app
