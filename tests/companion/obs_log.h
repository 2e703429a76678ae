#pragma once
// Waiting for a line in the log of an OBS under test.
#include "support/obs_instance.h"

#include <chrono>
#include <string>
#include <thread>

namespace companion_tests {

// Whether OBS's log holds `line` within `limit` (the plugin logs from its own threads).
inline bool log_holds(const test_support::ObsInstance& obs, const std::string& line,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (obs.log_text().find(line) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace companion_tests
