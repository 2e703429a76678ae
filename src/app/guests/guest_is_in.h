#pragma once
// "A guest is in": an admitted guest is offered the places waiting for a guest; the operator
// picks one or lets them stay in Live guests for now.
#include "app/desk_hooks/live_guests.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

struct GuestIsInAnswer {
    std::optional<ShotId> place;  // none: "Not now" or the window closed
};

// Draws the window while `open`; answers once the operator chose or closed it.
std::optional<GuestIsInAnswer> draw_guest_is_in_dialog(const std::string& name, const std::vector<GuestPlace>& places,
                                                       bool& open);

}  // namespace app
