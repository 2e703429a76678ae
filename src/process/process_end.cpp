#include "process/process_end.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace process {
namespace {

// Ended: no such process, or one that has ended and not been waited for yet (state Z or X).
bool stat_says_ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return true;
    const char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

}  // namespace

ProcessEnd::ProcessEnd(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
}

ProcessEnd::~ProcessEnd() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

bool ProcessEnd::ended() const {
    if (pidfd_ < 0) return stat_says_ended(pid_);
    pollfd ready{pidfd_, POLLIN, 0};
    return ::poll(&ready, 1, 0) != 0;
}

}  // namespace process
