#pragma once
// A process's resident memory (VmRSS from /proc), in MB; 0 when it can't be read.
#include <fstream>
#include <string>
#include <sys/types.h>

namespace bench {

inline double resident_mb(const std::string& proc_entry) {
    std::ifstream status("/proc/" + proc_entry + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
inline double resident_mb(pid_t pid) { return resident_mb(std::to_string(pid)); }
inline double own_resident_mb() { return resident_mb(std::string("self")); }

}  // namespace bench
