/*
 * Runs a child process to its end while collecting both of its outputs. One poll loop drains the
 * two pipes until both close, the deadline passes or an output grows too large; then the child is
 * waited for, or killed first. The outcome is told through the ToolRun fields, and text read
 * before a kill stays in them.
 */
#include "library/tool_run.h"

#include "process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace library {

ToolRun run_tool(const std::vector<std::string>& argv, std::chrono::milliseconds limit, std::size_t max_out) {
    ToolRun run;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.start_failure = std::strerror(errno);
        return run;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        run.start_failure = std::strerror(errno);
        ::close(out[0]), ::close(out[1]);
        return run;
    }
    process::SpawnOptions options;
    options.argv = argv;
    options.stdin_null = true;
    options.stdout_fd = out[1];
    options.stderr_fd = err[1];
    // The child now holds the write ends. The parent must close its own copies, or read would
    // never report the end of the output.
    const auto pid = process::spawn(options);
    ::close(out[1]), ::close(err[1]);
    if (!pid) {
        ::close(out[0]), ::close(err[0]);
        // Drops the leading label: "a: b" becomes "b".
        const auto colon = pid.error().find(": ");
        run.start_failure = colon == std::string::npos ? pid.error() : pid.error().substr(colon + 2);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    char buffer[8192];
    while (open > 0 && !run.over_cap) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timed_out = true;
            break;
        }
        // poll skips entries whose fd is negative, which is how a finished pipe leaves the set.
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                // The cap holds for each stream separately, and the last read may overshoot it by
                // up to 8192 bytes.
                if (sinks[i]->size() > max_out) run.over_cap = true;
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);
    std::optional<int> status;
    if (!run.timed_out && !run.over_cap) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A child that closed its outputs just before the deadline still gets 100 ms to exit.
        status = process::wait_for(*pid, std::max(left, std::chrono::milliseconds(100)));
        if (!status) run.timed_out = true;
    }
    if (run.timed_out || run.over_cap) {
        ::kill(*pid, SIGKILL);
        // Collects the killed child so that it doesn't linger as a zombie.
        process::wait_for(*pid, std::chrono::seconds(5));
        return run;
    }
    run.exited_ok = WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    if (WIFEXITED(*status)) run.exit_code = WEXITSTATUS(*status);
    return run;
}

std::string tool_input(const std::string& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // If no absolute path can be formed, the path goes in as given.
    return "file:" + (ec ? path : absolute.string());
}

}  // namespace library
