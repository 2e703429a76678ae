#pragma once
// The private OBS as a process: launching it with Korvane's profile and its own configuration
// folder, finding it among the running processes, and asking it to quit.
//
// The program is shared with the user's own OBS (/usr/bin/obs), so Korvane's OBS is recognised
// by a marker in its environment (KORVANE_PRIVATE_OBS = the private home folder), never by its
// path. Only one private OBS may run per configuration folder: callers hold a LaunchLock around
// "is it running, else prepare and launch".
#include "base/result.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace private_obs {

namespace fs = std::filesystem;

// The environment variable that marks Korvane's OBS.
inline constexpr const char* marker_variable = "KORVANE_PRIVATE_OBS";

// Set by "Show OBS"; cleared by each launch; watchdogs stop hiding OBS once it is set.
extern std::atomic<bool> show_obs_clicked;

// The command line after the program, in order.
std::vector<std::string> launch_arguments();

// An exclusive lock on the private OBS's configuration folder, across threads and processes.
class LaunchLock {
public:
    LaunchLock(LaunchLock&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), generation_(std::exchange(other.generation_, 0)) {}
    LaunchLock& operator=(LaunchLock&&) = delete;
    ~LaunchLock();
    // Waits for the lock; fails only when the lock file can't be made.
    static korvane::Result<LaunchLock> acquire();

private:
    LaunchLock(int fd, std::uint64_t generation) : fd_(fd), generation_(generation) {}
    int fd_ = -1;
    std::uint64_t generation_ = 0;  // this hold's number, while it is this process's
};

// Starts the OBS of the installed record with Korvane's profile and scene collection, its
// output in "obs-console.log", standard input from /dev/null. Returns at once with the process
// id; a thread reaps the process when it ends and the hidden-window watchdog keeps OBS out of
// sight while it starts. `port` is only logged and probed. Refuses when Korvane's OBS runs
// already. Texts: "Korvane's OBS isn't installed.", "Couldn't start OBS: {}",
// "Korvane's OBS is running already (process {}).".
korvane::Result<pid_t> launch(std::uint16_t port);

// How the latest launched OBS ended, as its reaper saw it: the best evidence of a crash there
// is (a signal), for the crash check before the next launch. None while it runs or before any.
struct ObsExitStatus {
    pid_t pid = 0;
    std::optional<int> signal;     // the signal that ended it
    std::optional<int> exit_code;  // its exit code when it ended by itself
    // How long a connection to it had been up when it ended; none when it never had one.
    std::optional<std::chrono::steady_clock::duration> connected_for;
    // Korvane ended it with SIGTERM or SIGKILL when it didn't quit: its log ends without OBS's
    // orderly shutdown, yet it didn't crash.
    bool ended_by_korvane = false;
    // The file name of its own log: the newest when it ended. A newer log is another OBS's run,
    // of which this says nothing.
    std::optional<std::string> log_name;
};
std::optional<ObsExitStatus> last_exit();

// The quit Korvane asked of its OBS last, noted for later runs (an OBS this run didn't launch, or
// the next start of Korvane): the log of the run that ended, and whether Korvane ended it by force.
// An OBS that died of a signal of its own on the way out is a crash, and is not noted.
struct NotedQuit {
    std::string log_name;
    bool forced = false;
};
std::optional<NotedQuit> noted_quit();

// Notes that the latest launched OBS, when it is the one running as `pid`, now has a
// connection: a crash after a while connected is a crash mid-show, not one while starting.
void note_connected(pid_t pid);

// Korvane's OBS among the running processes: its environment carries the marker for this
// data folder, its name is the recorded program's, and it is not a zombie.
std::optional<pid_t> running_pid();
// The same for a check made again and again (the presence watch of the frame's readiness probe):
// the OBS found last is looked at each time, the whole process list at most every 3 s while none
// of ours runs.
std::optional<pid_t> running_pid_glance();
std::pair<bool, pid_t> obs_running_info();

// Whether a process's environment block (NUL-separated) carries the marker for `home`.
bool environment_has_marker(std::string_view environ_block, const fs::path& home);

// Asks Korvane's OBS to quit: the close request to its main window, or, where no window can be
// reached, SIGINT, which OBS also answers with an orderly shutdown (never SIGTERM, which ends
// OBS 29 at once). Does not wait. Nothing happens (and nothing is logged) when it isn't running.
void quit();

// How long each step of an insistent quit waits for OBS to end before the next, firmer one.
struct QuitWaits {
    std::chrono::milliseconds close{10'000};     // after the close request (or SIGINT without a window)
    std::chrono::milliseconds interrupt{5'000};  // after SIGINT
    std::chrono::milliseconds terminate{5'000};  // after SIGTERM
    std::chrono::milliseconds kill{5'000};       // after SIGKILL
};

// Quits Korvane's OBS and makes sure it ends: the close request, then SIGINT, then SIGTERM,
// then SIGKILL, each after its wait; an OBS held by a dialog or hung still goes. Blocks until
// OBS has ended or the last wait is over; true when no private OBS runs any more.
bool quit_and_wait(const QuitWaits& waits = {});

// Which outputs of Korvane's OBS are live (a stream, a recording, the replay buffer, a plugin's
// output…), asked over a connection of its own on `port`; or why it couldn't tell.
using LiveOutputsQuestion =
    std::function<korvane::Result<std::vector<std::string>>(std::uint16_t port, const std::string& password)>;

// Korvane's OBS when no connection tells what it does (it may be recording for an earlier run):
// asked first, it quits as quit_and_wait only when nothing goes out; one that is live, or can't
// tell, keeps running with a line in the log, and is never ended by force. True when no private
// OBS runs any more.
bool quit_unless_live(const LiveOutputsQuestion& ask, const QuitWaits& waits = {});

// Once per application start, on a thread of its own: nothing to migrate on Linux yet, and
// the private OBS is never registered with the desktop, so there is nothing to undo.
void start_housekeeping();

}  // namespace private_obs
