#pragma once
// What the frame's watch over Korvane's OBS keeps between frames: when OBS's monitoring devices
// were last read, a restart of OBS for new recording settings, and OBS inputs queued for removal.
#include "app/status_line.h"
#include "private_obs/exit_watch.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace app {

enum class RestartPhase { Idle, Pending, Running };

// A restart of the private OBS so that it records with new recording settings. Pending: due at
// `at`; it waits while OBS is not connected or something is live. Running: OBS was asked to
// quit at `at`; the exit watch sets `quit.gone` once it has ended.
struct ObsRestart {
    RestartPhase phase = RestartPhase::Idle;
    Clock::time_point at{};
    std::shared_ptr<private_obs::RestartQuit> quit;
    bool wait_said = false;  // the status line said once that it waits
    bool running() const { return phase == RestartPhase::Running; }
};

// OBS has this long to quit for a restart while it is still connected.
inline constexpr std::chrono::seconds restart_quit_limit{30};
// How often OBS's audio monitoring devices are read while connected.
inline constexpr std::chrono::seconds monitor_devices_every{5};

struct ObsWatch {
    std::optional<Clock::time_point> monitor_devices_read_at;
    ObsRestart restart;
    std::vector<std::string> inputs_to_remove;
    bool auto_restart_done = false;  // OBS's rewritten recording settings asked for a restart once
};

}  // namespace app
