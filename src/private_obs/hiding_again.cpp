/*
 * Keeps one process-wide list of eventfds, one for each living object that got one, so that a
 * single call can wake every holder; one mutex covers the list as objects come and go.
 */
#include "private_obs/hiding_again.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace private_obs {
namespace {

std::mutex watches_lock;
std::vector<int>& watch_fds() {  // under watches_lock
    static std::vector<int> fds;
    return fds;
}

}  // namespace

HidingAgain::HidingAgain() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) return;
    std::lock_guard hold(watches_lock);
    watch_fds().push_back(fd_);
}

HidingAgain::~HidingAgain() {
    if (fd_ < 0) return;
    {
        // The descriptor leaves the list before it is closed; otherwise its number could be given
        // to another file and tell_all would write into that.
        std::lock_guard hold(watches_lock);
        auto& fds = watch_fds();
        fds.erase(std::remove(fds.begin(), fds.end(), fd_), fds.end());
    }
    ::close(fd_);
}

bool HidingAgain::take() const {
    std::uint64_t count = 0;
    // A read takes the whole count and resets it to 0, so three tellings before one take give one
    // true. With nothing told the descriptor doesn't block: the read fails and gives false.
    return fd_ >= 0 && ::read(fd_, &count, sizeof count) == sizeof count;
}

void HidingAgain::tell_all() {
    const std::uint64_t one = 1;
    std::lock_guard hold(watches_lock);
    for (int fd : watch_fds()) {
        // A counter that can't be added to is telling already.
        [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
    }
}

}  // namespace private_obs
