#pragma once
// The Help menu's update checks: an answer taken in, and a check started.
#include "app/desk_hooks/update_checks_state.h"
#include "self_update/update_check.h"

#include <string>

namespace app {

// A Help-menu check's answer: a newer release becomes the offer, and whatever it is, the window
// shows it, opening again if it was closed while the check ran.
void take_manual_answer(UpdateChecks& checks, self_update::UpdateCheck answer);

// Help › Check for Updates: the window shows that it asks, and a check of the running version
// starts; without a location to ask the answer is at once that there was none.
void start_manual_check(UpdateChecks& checks, std::string location);

}  // namespace app
