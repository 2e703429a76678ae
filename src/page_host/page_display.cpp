#include "page_host/page_display.h"

#include "page_host/display_access.h"
#include "process/child_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <vector>

namespace page_host {
namespace fs = std::filesystem;
namespace {

constexpr int display_tries = 4;
constexpr unsigned highest_display = 999;

// What the server wrote before it ended, in its own words: its last lines that say something,
// without the "(EE)" marks X servers put around their errors.
std::string last_words(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    std::vector<std::string> said;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('\t')) continue;  // the advice under an error, not the error
        for (auto mark = line.find("(EE)"); mark != std::string::npos; mark = line.find("(EE)")) line.erase(mark, 4);
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        if (line != "Fatal server error:") said.push_back(std::move(line));
    }
    if (said.empty()) return {};
    auto words = said.back();
    return words.size() > 300 ? words.substr(0, 300) : words;
}

// Waits for the server to write its number once it takes connections; none when it ended or
// the time ran out.
std::optional<std::string> ready_number(int fd, pid_t pid) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until && !number.ends_with('\n')) {
        const int polled = ::poll(&ready, 1, 100);
        if (polled == 0) {
            if (!process::is_running(pid)) return std::nullopt;
            continue;
        }
        if (polled < 0) continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1) return std::nullopt;
        number += c;
    }
    if (!number.ends_with('\n')) return std::nullopt;
    number.pop_back();
    return number;
}

// Whether a server that did not come up said its display number was another server's.
bool said_number_taken(const std::string& words) {
    return words.find("Cannot establish any listening sockets") != std::string::npos ||
           words.find("Server is already active for display") != std::string::npos;
}

struct Attempt {
    std::optional<PageDisplay> display;
    std::string words;  // the server's own, when it did not come up
};

// The descriptors the server gets: where it writes its number, and its authority file.
constexpr int number_fd = 3;
constexpr int authority_fd = 4;

Attempt try_display(unsigned number, std::uint32_t width, std::uint32_t height, const std::vector<uid_t>& users) {
    auto cookie = new_display_cookie();
    if (!cookie) return {std::nullopt, cookie.error()};
    auto authority = authority_in_memory(*cookie);
    if (!authority) return {std::nullopt, authority.error()};
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        ::close(*authority);
        return {std::nullopt, "no pipe"};
    }
    const int said = ::memfd_create("page-display", MFD_CLOEXEC);
    // With a cookie in its authority file the server lets no local client in without it: none
    // but the users let in below ever reach the page.
    auto pid = process::spawn({.argv = {display_program, fmt::format(":{}", number), "-displayfd",
                                        std::to_string(number_fd), "-auth",
                                        fmt::format("/proc/self/fd/{}", authority_fd), "-screen", "0",
                                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                        "tcp", "-noreset"},
                               .parent_death_signal = SIGTERM,
                               .stdin_null = true,
                               .stdout_fd = said,
                               .stderr_fd = said,
                               .fds_at = {{number_fd, pipe_fds[1]}, {authority_fd, *authority}}});
    ::close(pipe_fds[1]);
    ::close(*authority);
    Attempt out;
    if (!pid) {
        out.words = pid.error();
    } else if (auto ready = ready_number(pipe_fds[0], *pid)) {
        out.display = PageDisplay{*pid, ":" + *ready, number};
        if (auto let_in = let_in_users(out.display->name, *cookie, users); !let_in) {
            process::stop(*pid, SIGTERM, std::chrono::seconds(2));
            out.display.reset();
            out.words = let_in.error();
        }
    } else {
        process::stop(*pid, SIGTERM, std::chrono::seconds(2));
        out.words = said >= 0 ? last_words(said) : std::string();
        if (out.words.empty()) out.words = "it said nothing";
    }
    ::close(pipe_fds[0]);
    if (said >= 0) ::close(said);
    return out;
}

}  // namespace

unsigned free_display_number(const XServerFolders& folders, unsigned from) {
    std::error_code error;
    for (unsigned n = from; n < highest_display; ++n) {
        // A socket or a lock file, dead or alive, is another server's: its number is not free.
        const bool socket = fs::exists(fs::symlink_status(folders.sockets / fmt::format("X{}", n), error));
        const bool lock = fs::exists(fs::symlink_status(folders.locks / fmt::format(".X{}-lock", n), error));
        if (!socket && !lock) return n;
    }
    return highest_display;
}

korvane::Result<PageDisplay> start_page_display(std::uint32_t width, std::uint32_t height,
                                                const XServerFolders& folders, unsigned from,
                                                const std::vector<uid_t>& users) {
    std::string words;
    bool words_tell_why = false;  // said by a server that failed for another cause than its number
    bool wrapped = from == 0;
    for (int attempt = 0; attempt < display_tries; ++attempt) {
        unsigned number = free_display_number(folders, from);
        if (number >= highest_display && !wrapped) {
            wrapped = true;
            number = free_display_number(folders, 0);
        }
        if (number >= highest_display) break;
        auto tried = try_display(number, width, height, users);
        if (tried.display) return *tried.display;
        // Another server may have taken the number meanwhile: the next one is tried. What a
        // server said of another cause is what is told, not a later server's taken number.
        const bool number_taken = said_number_taken(tried.words);
        if (!words_tell_why || !number_taken) {
            words = std::move(tried.words);
            words_tell_why = !number_taken;
        }
        from = number + 1;
    }
    if (words.empty()) return korvane::fail("the page's display (Xvfb) did not start: no display number is free");
    return korvane::fail(fmt::format("the page's display (Xvfb) did not start: {}", words));
}

void stop_page_display(PageDisplay& display) {
    if (display.pid > 0) process::stop(display.pid, SIGTERM, std::chrono::seconds(3));
    display.pid = -1;
}

bool display_runs(const PageDisplay& display) { return display.pid > 0 && process::is_running(display.pid); }

}  // namespace page_host
