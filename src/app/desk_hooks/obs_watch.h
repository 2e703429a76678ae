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
#include <sys/types.h>
#include <vector>

namespace app {

enum class RestartPhase { Idle, Pending, Running };

// A restart of the private OBS so that it records with new recording settings. Pending: due at
// `at`, dropped then when OBS is not connected or something is live. Running: OBS was asked to
// quit at `at`; the exit watch sets `quit.gone` once it has ended.
struct ObsRestart {
    RestartPhase phase = RestartPhase::Idle;
    Clock::time_point at{};
    std::shared_ptr<private_obs::RestartQuit> quit;
    bool running() const { return phase == RestartPhase::Running; }
};

// The recording encoder and quality the running OBS process read when it started: later reports
// carry the profile's newer values, which wait for its next start.
struct ObsStartedWith {
    std::string rec_encoder;
    std::string rec_quality;
    std::optional<pid_t> pid;
};
// The first report of each OBS process is what it started with; none as the process id now
// means it can't be told apart, so the report is taken.
void keep_started_with(std::optional<ObsStartedWith>& kept, const std::string& encoder, const std::string& quality,
                       std::optional<pid_t> pid_now);
// Whether the profile's recording values wait for OBS's next start.
bool recording_settings_wait(const std::optional<ObsStartedWith>& started, const std::string& encoder,
                             const std::string& quality);

// OBS has this long to quit for a restart while it is still connected.
inline constexpr std::chrono::seconds restart_quit_limit{30};
// How often OBS's audio monitoring devices are read while connected.
inline constexpr std::chrono::seconds monitor_devices_every{5};

struct ObsWatch {
    std::optional<Clock::time_point> monitor_devices_read_at;
    ObsRestart restart;
    std::vector<std::string> inputs_to_remove;
    bool auto_restart_done = false;  // OBS's rewritten recording settings asked for a restart once
    std::optional<ObsStartedWith> started_with;
};

}  // namespace app
