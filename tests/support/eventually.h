#pragma once
// Waiting for a condition that OBS makes true a moment after it answered: several of its
// requests hand their work to its UI thread and return first (the transition duration, the scene
// list after a removal), so a read right after the answer can still see the old state.
#include <chrono>
#include <thread>

namespace test_support {

// Polls `check` until it holds or `limit` has passed; the last result.
template <class Check>
bool eventually(Check check, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= until) return check();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace test_support
