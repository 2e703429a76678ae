/*
 * Checks a link, hands it to xdg-open and answers whether that program started, not whether a page
 * opened.
 */
#include "app/onboarding/open_link.h"

#include "process/child_process.h"

#include <chrono>
#include <string>
#include <thread>

namespace app {

bool open_https_link(std::string_view url) {
    if (!url.starts_with("https://") || url.size() == 8) return false;
    if (url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    auto pid = process::spawn({.argv = {"xdg-open", std::string(url)}, .quiet = true, .stdin_null = true});
    if (!pid) return false;
    // Waits for the child on a detached thread, for up to an hour, so the caller returns at once.
    // The process id is copied in because `pid` is gone by then.
    std::thread([child = *pid] { process::wait_for(child, std::chrono::hours(1)); }).detach();
    return true;
}

}  // namespace app
