#pragma once
// Whether a process (not necessarily a child of ours) has ended, asked often: through a pidfd,
// which reads ready once the process has ended (a zombie has), one system call a look where
// reading its /proc stat takes five. Where no pidfd can be had, its stat is read. Never reaps.
#include <sys/types.h>

namespace process {

class ProcessEnd {
public:
    explicit ProcessEnd(pid_t pid);
    ~ProcessEnd();
    ProcessEnd(const ProcessEnd&) = delete;
    ProcessEnd& operator=(const ProcessEnd&) = delete;

    bool ended() const;
    // A descriptor that reads ready once the process has ended, to wait on beside others; -1
    // where there is none (then only ended() tells).
    int ready_fd() const { return pidfd_; }

private:
    pid_t pid_;
    int pidfd_ = -1;
};

}  // namespace process
