#pragma once
// Finding the processes a test started, however far they moved away from it (a daemon that
// forked itself off): by an environment entry they inherited.
#include <sys/types.h>

#include <map>
#include <string>

namespace test_support {

// The processes whose environment holds `entry` ("NAME=value"), each with its command line.
std::map<pid_t, std::string> processes_with(const std::string& entry);

}  // namespace test_support
