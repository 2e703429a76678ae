/*
 * Starts child processes in one of two ways: posix_spawn for plain options, fork and execve for
 * the rest. In both, spawn builds the arguments and environment first, the child leads its own
 * process group with no signals blocked, and a failed exec comes back as an error text. A started
 * child stays the caller's to reap through wait_for, stop or is_running, and its status can be
 * collected only once. capture_output stands apart, with its own fork, pipe and deadline.
 */
#include "process/child_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace process {
namespace {

// Sizes the array the forked child works with, since it can't grow a vector there; spawn refuses
// longer lists.
constexpr std::size_t max_fds_at = 8;

// Starts from our own environment and lays options.env over it; the map keeps one value per name.
std::vector<std::string> child_environment(const SpawnOptions& options) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        // Splits at the first '=', so "A=b=c" becomes A with "b=c". Entries without one are
        // dropped.
        auto eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : options.env) {
        // An empty text still sets the name, as "NAME="; only nullopt removes it.
        if (value) merged[name] = *value;
        else merged.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : merged) out.push_back(name + "=" + value);
    return out;
}

// The result points into strings, which must outlive it and stay unchanged. The null at the end is
// how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Whether the kernel's spawn can start the program as fork and exec would: a program named by its
// path, no descriptors handed on beyond the standard three, no user or parent's end to follow.
bool spawns_plainly(const SpawnOptions& options) {
    auto standard_free = [](int fd) { return fd < 0 || fd > STDERR_FILENO; };
    // posix_spawn doesn't search PATH, so a bare program name takes the fork path, which does.
    // Reading argv[0] relies on spawn having refused an empty argv.
    return std::strchr(options.argv[0].c_str(), '/') && !options.parent_death_signal && !options.run_as &&
           options.pass_fd < 0 && options.fds_at.empty() && standard_free(options.stdout_fd) &&
           standard_free(options.stderr_fd);
}

// The child shares our memory until its exec, so a large process starts it without copying its
// page tables (which fork does, holding every other thread's page faults meanwhile).
korvane::Result<pid_t> spawn_plainly(const SpawnOptions& options, std::vector<char*>& argv, std::vector<char*>& envp,
                                     const std::string& dir) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    sigset_t none;
    // A signal mask survives exec. Without the empty one, a signal blocked in the calling thread
    // would stay blocked in the child, and a SIGTERM from stop would never arrive.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 makes the child leader of a new group numbered like its own pid, which stop_group
    // relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The mask and group set above are ignored unless these flags name them.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // The actions run in the order they are added. The quiet ones follow the copies, so quiet wins
    // over stdout_fd and stderr_fd, and the closing comes last because the copies need their
    // sources open.
    if (options.stdin_null) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, options.stdout_fd, STDOUT_FILENO);
    if (options.stderr_fd >= 0) posix_spawn_file_actions_adddup2(&actions, options.stderr_fd, STDERR_FILENO);
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_RDWR, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_RDWR, 0);
    }
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    // posix_spawn answers the error number itself rather than setting errno.
    const int failed = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) return korvane::fail(options.argv[0] + ": " + std::strerror(failed));
    return pid;
}

}  // namespace

korvane::Result<pid_t> spawn(const SpawnOptions& options) {
    if (options.argv.empty()) return korvane::fail("no program to start");
    if (options.fds_at.size() > max_fds_at) return korvane::fail("too many descriptors to hand on");
    // These strings back the pointers below and must live until the child has started. They are
    // built before the fork because the forked child must not allocate.
    std::vector<std::string> argv_strings = options.argv;
    std::vector<std::string> env_strings = child_environment(options);
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env_strings);
    std::string dir = options.working_dir ? options.working_dir->string() : std::string();
    if (spawns_plainly(options)) return spawn_plainly(options, argv, envp, dir);

    // A pipe that closes on exec tells the parent whether exec succeeded.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return korvane::fail(std::strerror(errno));
    // Read before the fork, for the child to compare its parent with.
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return korvane::fail(std::strerror(errno));
    }
    if (pid == 0) {
        // Away from the numbers the child's own descriptors are put at.
        int report_fd = ::fcntl(report[1], F_DUPFD_CLOEXEC, 64);
        if (report_fd < 0) ::_exit(127);
        // Sends errno to the parent and ends the child. So small a write to a pipe is never split,
        // so the parent gets the whole number.
        auto fail_with = [report_fd](int err) {
            [[maybe_unused]] auto n = ::write(report_fd, &err, sizeof err);
            ::_exit(127);
        };
        if (options.parent_death_signal) {
            ::prctl(PR_SET_PDEATHSIG, *options.parent_death_signal);
            // A parent that died before the prctl would never trigger the signal; a changed parent
            // id reveals that.
            if (::getppid() != parent) ::_exit(127);
        }
        ::setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.stdin_null) {
            int null_fd = ::open("/dev/null", O_RDONLY);
            ::dup2(null_fd, STDIN_FILENO);
        }
        if (options.stdout_fd >= 0) ::dup2(options.stdout_fd, STDOUT_FILENO);
        if (options.stderr_fd >= 0) ::dup2(options.stderr_fd, STDERR_FILENO);
        // Comes after the two copies above, so quiet overrides them.
        if (options.quiet) {
            int null_fd = ::open("/dev/null", O_RDWR);
            ::dup2(null_fd, STDOUT_FILENO);
            ::dup2(null_fd, STDERR_FILENO);
        }
        if (options.run_as) {
            // Groups first: once the user is dropped it may no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(options.run_as->gid) != 0 ||
                ::setuid(options.run_as->uid) != 0)
                fail_with(errno);
        }
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) fail_with(errno);
        // Each descriptor first goes above the fixed numbers, so none is overwritten before it moves.
        // (Nothing is allocated between fork and exec: another thread may hold the allocator's lock.)
        std::array<std::pair<int, int>, max_fds_at> moved{};
        // With {3, 5} and {5, 3}, copying directly would overwrite our 3 before it could be put at
        // 5. The high copies close on exec, while those made by dup2 stay open for the program.
        const std::size_t count = options.fds_at.size();
        for (std::size_t i = 0; i < count; ++i)
            moved[i] = {options.fds_at[i].first, ::fcntl(options.fds_at[i].second, F_DUPFD_CLOEXEC, 64)};
        for (std::size_t i = 0; i < count; ++i)
            if (moved[i].second < 0 || ::dup2(moved[i].second, moved[i].first) < 0) fail_with(errno);
        auto kept = [&](int fd) {
            // report_fd must survive the sweep, or a failing exec could no longer be reported; a
            // successful one closes it.
            if (fd == report_fd || fd == options.pass_fd) return true;
            for (std::size_t i = 0; i < count; ++i)
                if (fd == moved[i].first) return true;
            return false;
        };
        // sysconf answers -1 when it can't name a limit; 1024 then stands in.
        long max_fd = ::sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < (max_fd > 0 ? max_fd : 1024) && fd < 4096; ++fd)
            if (!kept(fd)) ::close(fd);
        // Clears close-on-exec, so the program finds the descriptor under its old number.
        if (options.pass_fd >= 0) ::fcntl(options.pass_fd, F_SETFD, 0);
        ::execve(argv[0], argv.data(), envp.data());
        // execve takes the name as a path, so a bare name not found that way is tried again
        // through PATH. That search uses our PATH, not the one in envp.
        if (errno == ENOENT && std::strchr(argv[0], '/') == nullptr) ::execvpe(argv[0], argv.data(), envp.data());
        fail_with(errno);
    }
    ::close(report[1]);
    // Blocks until the child's write end is gone: a successful exec closes it and read gives 0
    // bytes, while fail_with leaves a whole int. This needs our own write end closed first.
    int child_errno = 0;
    ssize_t got;
    do got = ::read(report[0], &child_errno, sizeof child_errno);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    // The child is already on its way out, so the wait is short and leaves no zombie behind.
    if (got == sizeof child_errno) {
        ::waitpid(pid, nullptr, 0);
        return korvane::fail(options.argv[0] + ": " + std::strerror(child_errno));
    }
    return pid;
}

// Looks before checking the time, so even a limit of 0 makes one check. The status is the raw one:
// exit code 1 comes back as 256, which ended_how decodes.
std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // No such child to wait for, for instance because its status was collected earlier. The
        // answer then is 0, the same as for a clean exit.
        if (done < 0 && errno == ECHILD) return 0;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::optional<int> stop(pid_t pid, int signal, std::chrono::milliseconds grace) {
    ::kill(pid, signal);
    if (auto status = wait_for(pid, grace)) return status;
    ::kill(pid, SIGKILL);
    // SIGKILL can't be caught, yet a process stuck in the kernel may linger. The answer is none if
    // it does, after at most about grace plus five seconds.
    return wait_for(pid, std::chrono::seconds(5));
}

bool is_running(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    int status = 0;
    // 0 means a child that hasn't ended. If it has ended, this call reaps it and drops the status,
    // so a later wait_for answers 0.
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

std::string ended_how(int wait_status) {
    if (WIFSIGNALED(wait_status)) {
        // Gives the name without "SIG", or null for a number without one, which is then printed as
        // it is.
        const char* name = sigabbrev_np(WTERMSIG(wait_status));
        return name ? fmt::format("signal SIG{}", name) : fmt::format("signal {}", WTERMSIG(wait_status));
    }
    return fmt::format("exit code {}", WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : wait_status);
}

korvane::Result<std::string> capture_output(const std::vector<std::string>& argv,
                                            std::chrono::milliseconds limit) {
    int out[2];
    // Both ends close on exec, but the copy dup2 makes at standard output does not, so the program
    // holds only that one.
    if (::pipe2(out, O_CLOEXEC) != 0) return korvane::fail(std::strerror(errno));
    // The child writes its standard output into the pipe.
    pid_t pid = ::fork();
    if (pid < 0) return korvane::fail(std::strerror(errno));
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        // A program that reads its input meets the end at once instead of waiting. Its standard
        // error stays ours.
        int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, STDIN_FILENO);
        std::vector<std::string> strings = argv;
        std::vector<char*> args = pointers(strings);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    // One deadline covers all the reads, so a program that trickles output can't stretch the time.
    auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        // Also wakes when the last writer closes the pipe; the read then gives 0 and ends the
        // loop.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    // Reached both at the end of the output and when time ran out. A child that has just closed
    // its output gets 100 ms to exit; one still running is killed and the text gathered so far is
    // dropped.
    if (!wait_for(pid, std::chrono::milliseconds(100))) {
        ::kill(pid, SIGKILL);
        wait_for(pid, std::chrono::seconds(2));
        return korvane::fail(argv[0] + " did not finish in time");
    }
    return text;
}

}  // namespace process
