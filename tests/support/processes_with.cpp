/*
 * Goes through the numbered folders of /proc, compares whole environment entries, and maps each
 * matching pid to its command line.
 */
#include "support/processes_with.h"

#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>

namespace test_support {
namespace fs = std::filesystem;

namespace {

// A process may end between the listing and the read, and reading its files then fails.
std::string read_proc_file(const fs::path& file) {
    try {
        return read_file(file);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::map<pid_t, std::string> processes_with(const std::string& entry) {
    std::map<pid_t, std::string> found;
    std::error_code ec;
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
        std::string name = proc.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // Entries in environ end with a NUL; one put in front lets the first entry match too. With
        // a NUL on both sides "A=1" matches neither "A=10" nor "BA=1".
        std::string environment = '\0' + read_proc_file(proc.path() / "environ");
        if (environment.find('\0' + entry + '\0') == std::string::npos) continue;
        std::string command = read_proc_file(proc.path() / "cmdline");
        // Arguments are NUL-terminated as well, so "sleep", "5" becomes "sleep 5 " with a space at
        // the end.
        std::replace(command.begin(), command.end(), '\0', ' ');
        found[std::stoi(name)] = command;
    }
    return found;
}

}  // namespace test_support
