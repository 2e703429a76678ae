#include "app/library/reveal.h"

#include "diagnostics/log.h"
#include "process/child_process.h"

#include <chrono>
#include <thread>

namespace library {

void reveal_in_folder(const std::filesystem::path& file) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    process::SpawnOptions options;
    options.argv = {"xdg-open", folder.string()};
    options.quiet = true;
    options.stdin_null = true;
    auto started = process::spawn(options);
    if (!started) {
        diagnostics::log("Couldn't show the folder: " + started.error());
        return;
    }
    // The opener hands over to the file manager and ends; it is reaped in the background.
    const pid_t pid = *started;
    std::thread([pid] { process::wait_for(pid, std::chrono::seconds(30)); }).detach();
}

}  // namespace library
