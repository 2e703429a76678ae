#pragma once
// What the App keeps of the update checks: the launch check's and the Help menu's results as they
// come, the newest release heard of, which the banners offer until the program quits, and what
// the Check for Updates window shows.
#include "base/channel.h"
#include "self_update/update_check.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace app {

struct UpdatesClosed {};
struct UpdatesChecking {};  // a Help-menu check is running
using UpdatesWindowState = std::variant<UpdatesClosed, UpdatesChecking, self_update::UpdateCheck>;

struct UpdateChecks {
    std::shared_ptr<Channel<self_update::UpdateCheck>> launch_results =
        std::make_shared<Channel<self_update::UpdateCheck>>();
    // Each Help-menu check sends on its own Sender of this channel.
    std::shared_ptr<Channel<self_update::UpdateCheck>> manual_results =
        std::make_shared<Channel<self_update::UpdateCheck>>();
    std::optional<self_update::Available> offer;  // only ever replaced, never cleared
    UpdatesWindowState window;
};

// A Help-menu check's answer: a newer release becomes the offer, and whatever it is, the window
// shows it, opening again if it was closed while the check ran.
void take_manual_answer(UpdateChecks& checks, self_update::UpdateCheck answer);

// Help › Check for Updates: the window shows that it asks, and a check of the running version
// starts; without a location to ask the answer is at once that there was none.
void start_manual_check(UpdateChecks& checks, std::string location);

}  // namespace app
