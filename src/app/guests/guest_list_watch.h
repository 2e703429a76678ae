#pragma once
// One room's guest-list poller as the App keeps it: the record shared with the poller thread,
// the channel it reports on, and the health of its answers. The thread starts the first time the
// room runs and lives as long as the program; while the room does not run it only sleeps.
#include "app/status_line.h"
#include "base/channel.h"
#include "vdo_ninja/guest_api.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct GuestListWatch {
    std::shared_ptr<vdo_ninja::PollerShared> shared = std::make_shared<vdo_ninja::PollerShared>();
    std::shared_ptr<Channel<vdo_ninja::GuestListMsg>> channel = std::make_shared<Channel<vdo_ninja::GuestListMsg>>();
    bool started = false;
    std::optional<Clock::time_point> started_at;
    vdo_ninja::GuestListHealth health;

    // Writes `active`; turning on starts a fresh health record.
    void set_active(bool active, Clock::time_point now);
    // Points the poller at the API id, starting the thread the first time.
    void watch(const std::string& api_id, Clock::time_point now, vdo_ninja::PollerOptions options);
};

struct GuestListWatches {
    GuestListWatch room;
    GuestListWatch waiting;
    vdo_ninja::PollerOptions options;  // tests shorten the interval
};

}  // namespace app
