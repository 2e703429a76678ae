#pragma once
// The CPU time and context switches of the whole process (every thread), for the cost of work
// that hops between threads: the time a caller waits hides what the other threads spent.
#include <sys/resource.h>

namespace bench {

struct ProcessUsage {
    double cpu_us = 0;
    double switches = 0;  // voluntary and involuntary

    static ProcessUsage now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
        return {us(usage.ru_utime) + us(usage.ru_stime), static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw)};
    }
    ProcessUsage operator-(const ProcessUsage& earlier) const {
        return {cpu_us - earlier.cpu_us, switches - earlier.switches};
    }
    ProcessUsage& operator+=(const ProcessUsage& more) {
        cpu_us += more.cpu_us;
        switches += more.switches;
        return *this;
    }
};

}  // namespace bench
