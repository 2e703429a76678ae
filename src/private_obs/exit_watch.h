#pragma once
// The watch that tells a restart of Korvane's OBS when the old OBS has gone: the frame reads the
// flag and never waits for the thread.
#include <atomic>
#include <chrono>
#include <stop_token>

namespace private_obs {

// Sets `gone` once Korvane's OBS no longer runs, looking every `every`, or once `limit` has
// passed (so a restart never waits for ever); returns early, flag untouched, when stopped.
void watch_for_exit(std::stop_token stop, std::atomic<bool>& gone,
                    std::chrono::milliseconds every = std::chrono::milliseconds(300),
                    std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace private_obs
