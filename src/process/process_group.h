#pragma once
// Ending a child together with the processes it started in its process group (a browser's
// helpers), and knowing they are gone: a helper still dying can write into folders we remove next.
#include <sys/types.h>

#include <chrono>
#include <string>

namespace process {

// Sends `signal` to the group led by `leader` (a child of ours), waits up to `grace` for the
// leader, then kills the group and waits up to `limit` until no member of it runs. True when
// none is left.
bool stop_group(pid_t leader, int signal, std::chrono::milliseconds grace,
                std::chrono::milliseconds limit = std::chrono::seconds(5));

// Ends the processes whose command line names `folder` (a path of our own, such as a browser's
// profile) and waits up to `limit` until none runs: a helper that started a session of its own
// (Chromium's crash handler) is out of its starter's group. True when none is left.
bool stop_naming(const std::string& folder, std::chrono::milliseconds limit = std::chrono::seconds(5));

// Whether a process of that group still runs (one that has ended and waits to be reaped does not).
bool group_has_members(pid_t group);

}  // namespace process
