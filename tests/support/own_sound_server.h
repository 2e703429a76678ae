#pragma once
// A PulseAudio server of the test program's own, for OBS, the page host's sinks and `pactl`
// alike: started before anything that plays or records, which finds it through PULSE_SERVER
// (set in this program's environment while it runs, and put back as it was after).
#include "support/temp_dir.h"

#include <sys/types.h>

#include <optional>
#include <string>

namespace test_support {

struct OwnSoundServer {
    OwnSoundServer();
    ~OwnSoundServer();
    OwnSoundServer(const OwnSoundServer&) = delete;
    OwnSoundServer& operator=(const OwnSoundServer&) = delete;
    // PULSE_SERVER's value for it.
    std::string address() const;
    // The null sinks the server has now, as `pactl list short sinks` lists them.
    static std::string sinks();

    TempDir dir;
    pid_t pid = -1;
    std::optional<std::string> before;  // PULSE_SERVER as it was
};

}  // namespace test_support
