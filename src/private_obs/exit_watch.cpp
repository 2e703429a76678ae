#include "private_obs/exit_watch.h"

#include "private_obs/process.h"

#include <condition_variable>
#include <mutex>

namespace private_obs {

void watch_for_exit(std::stop_token stop, std::atomic<bool>& gone, std::chrono::milliseconds every,
                    std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
        if (!running_pid() || std::chrono::steady_clock::now() >= until) {
            gone = true;
            return;
        }
        wake.wait_for(lock, stop, every, [] { return false; });
    }
}

}  // namespace private_obs
