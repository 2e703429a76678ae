/*
 * Polls for the OBS process on the calling thread and reports through the atomics of RestartQuit,
 * ending OBS itself only when time is up and its connection has dropped.
 */
#include "private_obs/exit_watch.h"

#include "private_obs/obs_log.h"

#include <condition_variable>
#include <mutex>

namespace private_obs {

void watch_for_exit(std::stop_token stop, RestartQuit& quit, std::chrono::milliseconds every,
                    std::chrono::milliseconds limit, const QuitWaits& firm) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        if (!running_pid()) break;
        if (std::chrono::steady_clock::now() >= until) {
            if (quit.connection_lost) {
                log("still running after its quit for a restart; ending it firmly");
                // The close request was sent already: straight on to the signals.
                QuitWaits signals_only = firm;
                signals_only.close = std::chrono::milliseconds(0);
                quit_and_wait(signals_only);
            }
            break;
        }
        // The predicate is always false and nothing notifies, so the wait ends when `every` has
        // passed or at once on a stop request.
        wake.wait_for(lock, stop, every, [] { return false; });
    }
    if (!stop.stop_requested()) quit.gone = true;
}

}  // namespace private_obs
