#pragma once
// Whether Korvane's OBS runs, kept on a thread of its own for a caller that asks again and again
// (the frame's readiness probe): finding an OBS that isn't the one Korvane started means reading
// files of every process of the machine, which the frame must never wait for.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace private_obs {

class Presence {
public:
    // Looks once before it returns, so the first answer is already true, then every `every`:
    // at the OBS found last (the one Korvane launched among them) by its id each time, and
    // through the whole process list at most every 3 s while none of ours runs.
    explicit Presence(std::chrono::milliseconds every = std::chrono::milliseconds(500));
    ~Presence();
    Presence(const Presence&) = delete;
    Presence& operator=(const Presence&) = delete;

    // Korvane's OBS as the last look found it.
    std::optional<pid_t> running() const;

private:
    void watch(std::stop_token stop);

    std::chrono::milliseconds every_;
    std::atomic<pid_t> found_{0};
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};

}  // namespace private_obs
