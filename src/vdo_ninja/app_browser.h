#pragma once
// A Chromium-family browser started in app mode (a window without tabs or address bar) with a
// profile folder of its own, for the room's director pages and sites' pages. The profile folder
// also tells the browser's processes apart later: a process is the browser's when one of its
// arguments is exactly "--user-data-dir=" and the folder (also where the browser rewrote its
// title, its arguments joined by spaces).
//
// A director link carries the room's password and key, and any local user can read a command
// line. So the browser never sees the link: it opens a redirect page written with mode 0600
// into its profile folder.
#include "base/result.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vdo_ninja {

struct AppBrowser {
    using Clock = std::chrono::steady_clock;
    std::optional<std::pair<std::filesystem::path, pid_t>> launched;  // profile folder, child
    std::optional<Clock::time_point> last_check;
    std::string page;  // the page's OBS source name
    Clock::time_point started{};
};

// The folders searched: "/usr/bin", "/snap/bin" and the browsers' own folders under "/opt";
// KORVANE_BROWSER_DIRS (folders joined with ':') replaces them, for tests.
std::vector<std::filesystem::path> browser_folders();
// Every candidate executable, in order (not checked).
std::vector<std::filesystem::path> find_app_browsers();
// The candidates that exist, each once, with their display names.
std::vector<std::pair<std::string, std::filesystem::path>> installed_app_browsers();
std::string browser_display_name(const std::filesystem::path& executable);
std::optional<std::filesystem::path> resolve_app_browser(const std::optional<std::filesystem::path>& preferred);

// The redirect page to `url` ("open.html", mode 0600) in the profile folder; its path.
korvane::Result<std::filesystem::path> write_redirect_page(const std::filesystem::path& profile, const std::string& url);
// "file://" and the path, percent-encoded where a URL needs it.
std::string file_url(const std::filesystem::path& path);
// The seven arguments after the program, in order.
std::vector<std::string> app_browser_arguments(const std::string& app_url, const std::filesystem::path& profile);
// Starts the browser in app mode on the URL (through its redirect page); the child's id.
korvane::Result<pid_t> launch_app_browser(const std::filesystem::path& executable, const std::string& url,
                                          const std::filesystem::path& profile);

// This user's processes with the exact profile argument, read from /proc (whole, also in a
// rewritten title).
std::vector<pid_t> browser_running_with_profile(const std::filesystem::path& profile);
// Ends the profile's processes: SIGTERM, then SIGKILL to those still there after about a second.
// `ours`, when given, is ended (and reaped) first. Answers how many were ended.
std::size_t close_app_browser(const std::filesystem::path& profile, std::optional<pid_t> ours = std::nullopt);
// The browser has gone: its child has ended and, at most once a second, no process of its
// profile is found.
bool app_browser_gone(AppBrowser& browser, AppBrowser::Clock::time_point now);

// Whether each room page's guest list has gone stale (no good answer for more than 10 seconds).
struct PageStaleness {
    bool director = false;
    bool waiting = false;
};
// Whether to keep a director page's browser record. A browser that has gone is given up; while
// its page's list is stale, so is one 20 seconds old. Giving up ends the browser's processes and
// appends the page's name to `closed`.
// `close`, when given, ends the processes in place of `close_app_browser`.
using BrowserCloser = std::function<void(const std::filesystem::path&, pid_t)>;
bool keep_director_browser(AppBrowser& browser, PageStaleness stale, std::vector<std::string>& closed,
                           AppBrowser::Clock::time_point now, const BrowserCloser& close = {});

}  // namespace vdo_ninja
