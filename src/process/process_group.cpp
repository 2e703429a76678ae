/*
 * Ends sets of processes found by scanning /proc: the members of a process group, or those whose
 * command line holds a text. Both ways send signals and look again until nobody is left or the
 * deadline passes, answering false in the latter case. stop_group waits for the leader through
 * stop, so the leader should be our own child heading its group, as spawn arranges.
 */
#include "process/process_group.h"

#include "process/child_process.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <thread>
#include <vector>

namespace process {
namespace fs = std::filesystem;

namespace {

// A process's state and group from /proc/PID/stat: "PID (COMMAND) STATE PPID PGRP ...". The
// command may hold spaces and parentheses, so the fields are read after its last ')'.
bool runs_in_group(const fs::path& stat_file, pid_t group) {
    std::ifstream in(stat_file);
    std::string line;
    if (!std::getline(in, line)) return false;  // ended between the listing and the read
    auto close = line.rfind(')');
    if (close == std::string::npos) return false;
    char state = 0;
    long parent = 0, process_group = 0;
    // For "42 (a) b) S 1 42" the text after the last ')' gives state S, parent 1 and group 42.
    if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld", &state, &parent, &process_group) != 3) return false;
    // A killed process stays listed until its parent reaps it; counting zombies would keep
    // stop_group waiting for them.
    return process_group == group && state != 'Z' && state != 'X';
}

// The running processes whose command line holds `part`.
std::vector<pid_t> processes_naming(const std::string& part) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Kernel threads and processes that have just gone give an empty text and never match.
        if (line.find(part) == std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        // Our own command line may hold the text too.
        if (pid != ::getpid()) found.push_back(pid);
    }
    return found;
}

}  // namespace

bool stop_naming(const std::string& folder, std::chrono::milliseconds limit) {
    // An empty text is found in every command line and would match every process.
    if (folder.empty()) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The first round asks with SIGTERM; from the second, some 20 ms later, it is SIGKILL. Each
    // round lists afresh, which catches processes started meanwhile.
    for (int signal = SIGTERM;; signal = SIGKILL) {
        const auto left = processes_naming(folder);
        if (left.empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        for (const pid_t pid : left) ::kill(pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool group_has_members(pid_t group) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (runs_in_group(entry.path() / "stat", group)) return true;
    }
    return false;
}

// The negative id addresses the whole group. Only the leader's end is waited for during grace;
// members still there afterwards are killed.
bool stop_group(pid_t leader, int signal, std::chrono::milliseconds grace, std::chrono::milliseconds limit) {
    ::kill(-leader, signal);
    // The result is ignored, as the scan below decides; the call matters for reaping the leader.
    stop(leader, signal, grace);
    ::kill(-leader, SIGKILL);
    // Killed processes take a moment to go, longer on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (group_has_members(leader)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace process
