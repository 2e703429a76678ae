#include "platform/instance_lock.h"

#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <thread>

namespace instance_lock {
namespace {

std::atomic<int> held_fd{-1};
std::atomic<bool> front_requested{false};

// A later start's request comes as SIGUSR1; only the flag is touched here.
void hear_front_requests() {
    struct sigaction action {};
    action.sa_handler = [](int) { front_requested = true; };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

std::optional<pid_t> holder_in(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return std::nullopt;
    pid_t pid = 0;
    const auto [end, err] = std::from_chars(text, text + got, pid);
    if (err != std::errc{} || pid <= 1 || pid == ::getpid()) return std::nullopt;
    // A holder that has only just taken the lock may not have written its own id over an ended
    // one's yet: the process named must be this program.
    const auto name = files::read("/proc/" + std::to_string(pid) + "/comm");
    if (!name || name != files::read("/proc/self/comm")) return std::nullopt;
    return pid;
}

void write_holder(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]] auto written = ::pwrite(fd, text.data(), text.size(), 0);
}

}  // namespace

Claim claim(const std::filesystem::path& file, std::chrono::milliseconds wait) {
    hear_front_requests();
    if (!files::make_private_dirs(file.parent_path()))
        return {Claim::Outcome::Unavailable, std::nullopt, "couldn't make " + file.parent_path().string()};
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return {Claim::Outcome::Unavailable, std::nullopt, file.string() + ": " + std::strerror(errno)};
    for (const auto until = std::chrono::steady_clock::now() + wait;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            write_holder(fd);
            held_fd = fd;
            return {Claim::Outcome::Ours, std::nullopt, ""};
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const std::string why = file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return {Claim::Outcome::Unavailable, std::nullopt, why};
        }
        if (std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Claim taken{Claim::Outcome::AnotherRuns, holder_in(fd), ""};
    ::close(fd);
    return taken;
}

bool ask_to_come_forward(pid_t holder) { return holder > 1 && ::kill(holder, SIGUSR1) == 0; }

bool take_front_request() { return front_requested.exchange(false); }

void release() {
    const int fd = held_fd.exchange(-1);
    if (fd < 0) return;
    // The lock belongs to the open file, which a child between its fork and its exec still shares:
    // it is let go of explicitly, not only by closing.
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace instance_lock
