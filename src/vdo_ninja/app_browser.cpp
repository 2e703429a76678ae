/*
 * Finds an installed browser, starts it on a page with its own profile folder, and later finds and
 * ends its processes. Launching writes a local redirect page and passes only that page's address
 * on the command line. The profile argument given at launch is what the later search through /proc
 * looks for, so the two must spell it alike. The director check at the end builds on both: it
 * decides when a browser is given up, then has its processes closed.
 */
#include "vdo_ninja/app_browser.h"

#include "platform/files.h"
#include "process/child_process.h"
#include "vdo_ninja/links.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vdo_ninja {

namespace {

// The executables' names in the searched folders, in order of preference.
constexpr const char* browser_names[] = {"google-chrome",  "google-chrome-stable", "microsoft-edge",
                                         "microsoft-edge-stable", "brave-browser", "chromium",
                                         "chromium-browser"};

// The browsers' own folders under /opt.
constexpr const char* opt_browsers[] = {"/opt/google/chrome/google-chrome", "/opt/microsoft/msedge/microsoft-edge",
                                        "/opt/brave.com/brave/brave-browser"};

// Links are followed, so a link to a regular file counts. The error code makes a missing or
// unreadable path answer false instead of throwing.
bool is_browser_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Works character by character, so the ampersands it adds aren't escaped again: a&b becomes
// a&amp;b.
std::string html_attribute(std::string_view text) {
    std::string out;
    for (char c : text) switch (c) {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    return out;
}

std::optional<uid_t> process_owner(const fs::path& proc_dir) {
    struct stat st {};
    if (::stat(proc_dir.c_str(), &st) != 0) return std::nullopt;
    return st.st_uid;
}

// Whether the process's command line (as /proc gives it) holds `argument` whole. Chromium
// rewrites its own title once started, so its arguments may read as one, joined by spaces.
bool has_argument(const std::string& command_line, const std::string& argument) {
    const auto apart = [](char c) { return c == '\0' || c == ' '; };
    // A hit inside a longer argument doesn't count: looking for --user-data-dir=/p/a in
    // --user-data-dir=/p/a2 finds the text, but a 2 follows it, so the search goes on one
    // character later.
    for (auto at = command_line.find(argument); at != std::string::npos; at = command_line.find(argument, at + 1)) {
        const auto end = at + argument.size();
        if ((at == 0 || apart(command_line[at - 1])) && (end == command_line.size() || apart(command_line[end])))
            return true;
    }
    return false;
}

// Signal 0 sends nothing and only asks whether the process can be signalled.
bool profile_process_alive(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    // A zombie no longer runs.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The name stands in parentheses and may hold one itself, so the last one counts: in "7 (a) b)
    // Z 1" the state letter is two characters after it. A line too short to tell counts as alive.
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

}  // namespace

std::vector<fs::path> browser_folders() {
    // Setting the variable to nothing still replaces the defaults, leaving no folder to search.
    // Empty items are dropped: "/a::/b" gives two folders.
    if (const char* dirs = std::getenv("KORVANE_BROWSER_DIRS")) {
        std::vector<fs::path> folders;
        std::stringstream in(dirs);
        std::string item;
        while (std::getline(in, item, ':'))
            if (!item.empty()) folders.emplace_back(item);
        return folders;
    }
    return {"/usr/bin", "/snap/bin"};
}

std::vector<fs::path> find_app_browsers() {
    std::vector<fs::path> candidates;
    for (const auto& folder : browser_folders())
        for (const char* name : browser_names) candidates.push_back(folder / name);
    // With the variable set, the fixed paths stay out too, so a browser installed on the machine
    // can't slip into a test.
    if (!std::getenv("KORVANE_BROWSER_DIRS"))
        for (const char* path : opt_browsers) candidates.emplace_back(path);
    return candidates;
}

std::vector<std::pair<std::string, fs::path>> installed_app_browsers() {
    std::vector<std::pair<std::string, fs::path>> found;
    for (const auto& candidate : find_app_browsers()) {
        if (!is_browser_file(candidate)) continue;
        std::error_code ec;
        auto real = fs::canonical(candidate, ec);
        // Two names that lead to one file are listed once, under the name that comes first in the
        // search order. The plain path comparison still catches a repeat when the real path can't
        // be resolved.
        const bool seen = std::any_of(found.begin(), found.end(), [&](const auto& f) {
            std::error_code e2;
            return f.second.lexically_normal() == candidate.lexically_normal() ||
                   (!ec && fs::canonical(f.second, e2) == real);
        });
        if (!seen) found.emplace_back(browser_display_name(candidate), candidate);
    }
    return found;
}

std::string browser_display_name(const fs::path& executable) {
    const std::string stem = executable.stem().string();
    if (stem.empty()) return "Browser";
    std::string lower = stem;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the unsigned cast.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "brave" || lower == "brave browser" || lower == "brave-browser") return "Brave";
    if (lower == "chrome" || lower == "google chrome" || lower == "google-chrome" || lower == "google-chrome-stable")
        return "Google Chrome";
    if (lower == "msedge" || lower == "microsoft edge" || lower == "microsoft-edge" || lower == "microsoft-edge-stable")
        return "Microsoft Edge";
    if (lower == "chromium" || lower == "chromium-browser") return "Chromium";
    // An unknown browser keeps its file name's own case, less the last extension.
    return stem;
}

std::optional<fs::path> resolve_app_browser(const std::optional<fs::path>& preferred) {
    // A preferred path that is no longer a file isn't an error: the search below takes over.
    if (preferred && is_browser_file(*preferred)) return preferred;
    for (const auto& candidate : find_app_browsers())
        if (is_browser_file(candidate)) return candidate;
    return std::nullopt;
}

std::string file_url(const fs::path& path) {
    std::string out = "file://";
    for (const auto& part : path.relative_path()) out += "/" + path_segment(part.string());
    return out;
}

korvane::Result<fs::path> write_redirect_page(const fs::path& profile, const std::string& url) {
    files::make_private_dirs(profile);
    const fs::path page = profile / "open.html";
    // The link sits inside a quoted attribute, so a raw quote in it would end the attribute early.
    const std::string body = "<!doctype html><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0;url=" +
                             html_attribute(url) + "\"><title>Korvane</title>\n";
    // Written fresh, so it is 0600 whatever an older page was: no other user reads the link.
    ::unlink(page.c_str());
    if (!files::write_private(page, body))
        return korvane::fail(std::string("can't write the browser's start page: ") + std::strerror(errno));
    return page;
}

std::vector<std::string> app_browser_arguments(const std::string& app_url, const fs::path& profile) {
    // browser_running_with_profile builds this profile argument again and compares it as text;
    // change both together, or running browsers are no longer found.
    return {"--app=" + app_url,
            "--user-data-dir=" + profile.string(),
            "--window-size=1000,720",
            "--no-first-run",
            "--no-default-browser-check",
            "--hide-crash-restore-bubble",
            "--autoplay-policy=no-user-gesture-required"};
}

korvane::Result<pid_t> launch_app_browser(const fs::path& executable, const std::string& url, const fs::path& profile) {
    // The page comes first: if it can't be written, no browser starts.
    auto page = write_redirect_page(profile, url);
    if (!page) return korvane::fail(page.error());
    process::SpawnOptions options;
    options.argv.push_back(executable.string());
    for (auto& arg : app_browser_arguments(file_url(*page), profile)) options.argv.push_back(std::move(arg));
    // Chromium ends at once when started as root with its sandbox on; and no bar across the
    // page saying it is off (--test-type leaves it out).
    if (::geteuid() == 0) {
        options.argv.emplace_back("--no-sandbox");
        options.argv.emplace_back("--test-type");
    }
    options.quiet = true;
    options.stdin_null = true;
    return process::spawn(options);
}

std::vector<pid_t> browser_running_with_profile(const fs::path& profile) {
    // The comparison is textual, so pass the folder spelled as at launch; another spelling of the
    // same folder finds nothing.
    const std::string wanted = "--user-data-dir=" + profile.string();
    const uid_t me = ::getuid();
    std::vector<pid_t> pids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // A process that ended meanwhile has no owner here, which also differs from this user, so
        // it is skipped.
        if (process_owner(entry.path()) != me) continue;
        // A process that ends while it is read fails the read (ESRCH); a stream would throw there.
        if (!has_argument(files::read(entry.path() / "cmdline").value_or(""), wanted)) continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
        if (profile_process_alive(pid)) pids.push_back(pid);
    }
    return pids;
}

std::size_t close_app_browser(const fs::path& profile, std::optional<pid_t> ours) {
    std::size_t ended = 0;
    if (ours && process::is_running(*ours)) {
        if (process::stop(*ours, SIGTERM, 1000ms)) ++ended;
    } else if (ours) {
        process::wait_for(*ours, 0ms);  // reaps it when it has ended
    }
    // The search runs after our child was dealt with, and picks up processes of the profile that
    // aren't that child.
    auto pids = browser_running_with_profile(profile);
    for (pid_t pid : pids) ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 1000ms;
    while (!pids.empty() && std::chrono::steady_clock::now() < deadline) {
        // Those that end within the second leave the list and are counted here, so the loop below
        // signals and counts only the ones left.
        std::erase_if(pids, [&](pid_t pid) {
            if (profile_process_alive(pid)) return false;
            ++ended;
            return true;
        });
        if (!pids.empty()) std::this_thread::sleep_for(20ms);
    }
    for (pid_t pid : pids)
        if (::kill(pid, SIGKILL) == 0) ++ended;
    return ended;
}

// The cheap tests come before the walk through /proc. An ended child isn't proof enough, as other
// processes may still use the profile. False can also mean "not checked": after a check at 10.0 s,
// a call at 10.4 s answers false without looking, and one at 11.0 s looks again.
bool app_browser_gone(AppBrowser& browser, AppBrowser::Clock::time_point now) {
    if (!browser.launched) return false;
    if (process::is_running(browser.launched->second)) return false;
    if (browser.last_check && now - *browser.last_check < 1s) return false;
    browser.last_check = now;
    return browser_running_with_profile(browser.launched->first).empty();
}

bool keep_director_browser(AppBrowser& browser, PageStaleness stale, std::vector<std::string>& closed,
                           AppBrowser::Clock::time_point now, const BrowserCloser& close) {
    // Any page name but the waiting one is judged by the director's list.
    const bool own_stale = browser.page == "__korvane_waiting_director" ? stale.waiting : stale.director;
    // The age gives a new browser time to fill its list: stale at 15 s it is kept unless it has
    // gone, stale at 25 s it is given up.
    const bool give_up = (own_stale && now - browser.started > 20s) || app_browser_gone(browser, now);
    if (!give_up) return true;
    // A record without a launched browser has nothing to end, but its page is still reported as
    // closed.
    if (browser.launched) {
        if (close) close(browser.launched->first, browser.launched->second);
        else close_app_browser(browser.launched->first, browser.launched->second);
    }
    closed.push_back(browser.page);
    return false;
}

}  // namespace vdo_ninja
