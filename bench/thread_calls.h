#pragma once
// The system calls of a running process's threads over some seconds (`strace -f` attached to it),
// counted by thread and by call, with the files each thread opened. Needs strace (apt-get install
// strace) and the rights to trace the process.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench_support {

struct ThreadCalls {
    std::size_t calls = 0;
    std::map<std::string, std::size_t> by_call;
    std::map<std::string, std::size_t> opened;  // each file opened, by path
};

inline std::string thread_name(pid_t pid, const std::string& tid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + tid + "/comm");
    std::string name;
    std::getline(in, name);
    return name.empty() ? "(ended or a child)" : name;
}

// strace -f -o lines: "TID call(…) = …", a call that blocks as "TID call(… <unfinished ...>" and
// then "TID <... call resumed>…", counted once; signals and exits are no calls.
inline std::map<std::string, ThreadCalls> count_by_thread(const std::filesystem::path& trace) {
    std::map<std::string, ThreadCalls> threads;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tid, rest;
        words >> tid >> std::ws;
        std::getline(words, rest);
        if (tid.empty() || rest.starts_with("<...") || rest.starts_with("---") || rest.starts_with("+++")) continue;
        const auto open = rest.find('(');
        if (open == std::string::npos || open == 0) continue;
        auto& thread = threads[tid];
        ++thread.calls;
        const std::string call = rest.substr(0, open);
        ++thread.by_call[call];
        const auto quote = rest.find('"', open);
        if ((call == "openat" || call == "open" || call == "stat" || call == "newfstatat" || call == "access") &&
            quote != std::string::npos) {
            const auto end = rest.find('"', quote + 1);
            if (end != std::string::npos) ++thread.opened[call + " " + rest.substr(quote + 1, end - quote - 1)];
        }
    }
    return threads;
}

// Traces the process's threads for `seconds` into `trace` and counts its lines.
inline std::map<std::string, ThreadCalls> trace_calls(pid_t pid, int seconds, const std::filesystem::path& trace) {
    const std::string pid_text = std::to_string(pid);
    const pid_t strace = ::fork();
    if (strace == 0) {
        ::execlp("strace", "strace", "-f", "-qq", "-s", "0", "-o", trace.c_str(), "-p", pid_text.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    ::kill(strace, SIGINT);
    int status = 0;
    ::waitpid(strace, &status, 0);
    return count_by_thread(trace);
}

// The commonest of a map of counts, most first: "name count" each.
inline std::string commonest(const std::map<std::string, std::size_t>& counts, std::size_t at_most) {
    std::vector<std::pair<std::size_t, std::string>> sorted;
    for (const auto& [name, count] : counts) sorted.emplace_back(count, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::string text;
    for (std::size_t i = 0; i < std::min(at_most, sorted.size()); ++i)
        text += " " + sorted[i].second + " " + std::to_string(sorted[i].first);
    return text;
}

struct CallsPerSecond {
    double frame = 0, renderer = 0, background = 0;
};

// Each thread's calls a second, its name and its commonest calls to the standard error (the frame
// thread's all, and the files it opened: any beside the renderer's and the windowing library's
// stand out); the sums for the frame thread (the process's main thread), the software renderer's
// workers (Mesa's llvmpipe under Xvfb) and the other threads.
inline CallsPerSecond report_by_thread(pid_t pid, const std::map<std::string, ThreadCalls>& threads, int seconds) {
    CallsPerSecond sums;
    std::vector<std::pair<double, std::string>> lines;
    for (const auto& [tid, thread] : threads) {
        const double per_second = static_cast<double>(thread.calls) / seconds;
        const bool is_frame = tid == std::to_string(pid);
        const std::string name = is_frame ? "frame" : thread_name(pid, tid);
        (is_frame ? sums.frame : name.starts_with("llvmpipe") ? sums.renderer : sums.background) += per_second;
        std::string text = tid + " " + name + ":" + commonest(thread.by_call, is_frame ? thread.by_call.size() : 6);
        if (is_frame && !thread.opened.empty()) text += "\n          files:" + commonest(thread.opened, 40);
        lines.emplace_back(per_second, text);
    }
    std::sort(lines.rbegin(), lines.rend());
    std::fprintf(stderr, "calls/s by thread over %d s (process %d):\n", seconds, pid);
    for (const auto& [per_second, text] : lines) std::fprintf(stderr, "%8.1f  %s\n", per_second, text.c_str());
    return sums;
}

}  // namespace bench_support
