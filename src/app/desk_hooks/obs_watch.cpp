/*
 * Pins the recording settings first reported under a process id and compares the profile's current
 * ones with them; before any report, nothing waits.
 */
#include "app/desk_hooks/obs_watch.h"

namespace app {

void keep_started_with(std::optional<ObsStartedWith>& kept, const std::string& encoder, const std::string& quality,
                       std::optional<pid_t> pid_now) {
    // Both ids must be known and equal to keep the old values.
    if (kept && pid_now && kept->pid && *kept->pid == *pid_now) return;
    kept = ObsStartedWith{encoder, quality, pid_now};
}

bool recording_settings_wait(const std::optional<ObsStartedWith>& started, const std::string& encoder,
                             const std::string& quality) {
    return started && (started->rec_encoder != encoder || started->rec_quality != quality);
}

}  // namespace app
