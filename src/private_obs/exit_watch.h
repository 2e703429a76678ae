#pragma once
// The watch that tells a restart of Korvane's OBS when the old OBS has gone: the frame reads the
// flags and never waits for the thread.
#include "private_obs/process.h"

#include <atomic>
#include <chrono>
#include <stop_token>

namespace private_obs {

// What a restart's quit shares between the frame and the thread that waits for OBS to end.
struct RestartQuit {
    std::atomic<bool> connection_lost{false};  // the frame saw OBS's connection drop: OBS is quitting
    std::atomic<bool> gone{false};             // OBS has ended, or the wait is over
};

// Sets `quit.gone` once Korvane's OBS no longer runs, looking every `every`. When `limit` has
// passed and OBS still runs, an OBS whose connection has dropped is stuck in its shutdown (the
// restart would otherwise wait minutes for a WebSocket that never answers again), so it is ended
// with `firm`'s steps; one still connected never began to quit and is left alone. The flag is set
// either way, so a restart never waits for ever. Returns early, flag untouched, when stopped.
void watch_for_exit(std::stop_token stop, RestartQuit& quit,
                    std::chrono::milliseconds every = std::chrono::milliseconds(300),
                    std::chrono::milliseconds limit = std::chrono::seconds(30), const QuitWaits& firm = {});

}  // namespace private_obs
