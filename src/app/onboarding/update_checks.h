#pragma once
// What the App keeps of the update checks: the launch check's results as they come, and the
// newest release heard of, which the banners offer until the program quits.
#include "base/channel.h"
#include "self_update/update_check.h"

#include <memory>
#include <optional>

namespace app {

struct UpdateChecks {
    std::shared_ptr<Channel<self_update::UpdateCheck>> launch_results =
        std::make_shared<Channel<self_update::UpdateCheck>>();
    std::optional<self_update::Available> offer;  // only ever replaced, never cleared
};

}  // namespace app
