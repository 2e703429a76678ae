/*
 * Finds a running Korvane through /proc and starts either the window tool for it or Korvane
 * itself. raise_korvane first reaps children that have ended, then passes the pid found, if there
 * is one, through raise_argv to start. start records each new pid in CHILDREN, which reap_finished
 * empties again under the same lock.
 */
#include "app_window.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace app_window {
namespace {

std::mutex CHILDREN_LOCK;
std::vector<pid_t> CHILDREN;

// A Korvane process of this user, found by its command name in /proc.
std::optional<pid_t> running_korvane() {
    DIR* proc = ::opendir("/proc");
    if (!proc) return std::nullopt;
    std::optional<pid_t> found;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        // Only wholly numeric entries are processes: "4321" passes, "self" and "12ab" do not.
        if (pid <= 0 || *end != '\0') continue;
        std::string folder = std::string("/proc/") + entry->d_name;
        struct stat info{};
        // A process may end between the listing and this call, so a failed stat only skips the
        // entry.
        if (::stat(folder.c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
        std::ifstream comm(folder + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "Korvane") {
            found = static_cast<pid_t>(pid);
            break;
        }
    }
    ::closedir(proc);
    return found;
}

void start(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // envp points into these strings, so env has to stay alive and unchanged until the spawn
    // returns.
    std::vector<std::string> env = child_environment(environ);
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The p variant looks the program up in PATH. On failure there is no child, so no pid is
    // recorded.
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return;
    std::lock_guard hold(CHILDREN_LOCK);
    CHILDREN.push_back(pid);
}

}  // namespace

std::vector<std::string> raise_argv(std::optional<pid_t> running) {
    if (running) return {"xdotool", "search", "--pid", std::to_string(*running), "windowactivate"};
    return {"Korvane"};
}

// OBS's private configuration and window wish are OBS's own: the desk gets the user's.
std::vector<std::string> child_environment(char** environment) {
    std::vector<std::string> env;
    for (char** item = environment; item && *item; ++item) {
        std::string entry(*item);
        if (entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("KORVANE_HIDE_MAIN_WINDOW=")) continue;
        env.push_back(std::move(entry));
    }
    return env;
}

void raise_korvane() {
    reap_finished();
    start(raise_argv(running_korvane()));
}

void reap_finished() {
    std::lock_guard hold(CHILDREN_LOCK);
    // With WNOHANG, 0 means still running and keeps the pid. A pid means it was collected just now
    // and -1 that it cannot be waited for; both drop the entry.
    std::erase_if(CHILDREN, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace app_window
