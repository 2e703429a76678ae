#pragma once
// The processor time of another process, from /proc: one thread's (its schedstat, in
// nanoseconds) and the whole process's, every thread's so far, ended ones too (its stat's user
// and system time, in clock ticks).
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bench {

inline double thread_cpu_ms(pid_t pid, pid_t tid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    double on_cpu_ns = 0;
    if (!(in >> on_cpu_ns)) throw std::runtime_error("thread " + std::to_string(tid) + " has no schedstat");
    return on_cpu_ns / 1e6;
}

inline double process_cpu_ms(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command's name may hold spaces: the fields are counted from its closing parenthesis.
    const auto close = text.rfind(')');
    if (close == std::string::npos) throw std::runtime_error("process " + std::to_string(pid) + " has no stat");
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // From the state (field 3) on: utime is field 14, stime 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stod(field);
        if (number == 15) stime = std::stod(field);
    }
    return (utime + stime) * 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace bench
