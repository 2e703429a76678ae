#pragma once
// Starting and stopping child processes: always an argv array, never a shell.
#include "base/result.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace process {

// The user a child runs as: its user and group ids, with no supplementary groups.
struct RunAs {
    uid_t uid = 0;
    gid_t gid = 0;
};

struct SpawnOptions {
    std::vector<std::string> argv;                         // argv[0] is the program
    std::map<std::string, std::optional<std::string>> env;  // set (value) or removed (nullopt)
    std::optional<std::filesystem::path> working_dir;
    // The signal the child gets when the spawning thread ends, so no child outlives us.
    std::optional<int> parent_death_signal;
    bool quiet = false;          // standard output and error to /dev/null
    int pass_fd = -1;            // a descriptor the child keeps open (everything else is closed)
    bool stdin_null = false;     // standard input from /dev/null instead of ours
    int stdout_fd = -1;          // standard output into this descriptor (unless quiet)
    int stderr_fd = -1;          // standard error into this descriptor (unless quiet)
    // Descriptors the child gets at fixed numbers: {child's number, our descriptor}.
    std::vector<std::pair<int, int>> fds_at;
    std::optional<RunAs> run_as;  // dropped to before the program starts; it fails to start otherwise
};

// Starts the program and answers its process id.
korvane::Result<pid_t> spawn(const SpawnOptions& options);

// Waits for the child to end; answers its wait status, or none when the time ran out.
std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds limit);

// Sends `signal`, waits up to `grace`, then kills. Answers the wait status.
std::optional<int> stop(pid_t pid, int signal, std::chrono::milliseconds grace);

// Whether the process still runs (and is not a zombie of ours).
bool is_running(pid_t pid);

// How a child ended, from its wait status: "exit code 1", "signal SIGSEGV".
std::string ended_how(int wait_status);

// Runs a program to its end and answers its standard output (exit status ignored).
korvane::Result<std::string> capture_output(const std::vector<std::string>& argv,
                                            std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace process
