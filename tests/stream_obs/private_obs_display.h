#pragma once
// An X display of the test's own for Korvane's private OBS (Debian's OBS 29 under Xvfb), which
// korvane-dev starts; whatever happens in the test, no private OBS outlives it.
#include "private_obs/process.h"
#include "private_obs/watchdog.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <signal.h>

#include <thread>

namespace stream_obs {

struct PrivateObsDisplay {
    test_support::Xvfb xvfb;
    test_support::ScopedEnv display{"DISPLAY", xvfb.display()};
    test_support::ScopedEnv software{"LIBGL_ALWAYS_SOFTWARE", "1"};
    ~PrivateObsDisplay() {
        using namespace std::chrono_literals;
        private_obs::quit();
        for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
        if (auto pid = private_obs::running_pid()) ::kill(*pid, SIGKILL);
        // The launches' watchdogs hold X connections: the display must outlive them.
        for (int i = 0; i < 300 && private_obs::watchdogs_running() > 0; ++i) std::this_thread::sleep_for(100ms);
    }
};

}  // namespace stream_obs
