#include "page_host/page_display.h"

#include "process/child_process.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace page_host {

korvane::Result<PageDisplay> start_page_display(std::uint32_t width, std::uint32_t height) {
    // Xvfb picks a free display itself and writes its number to the descriptor it is given.
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return korvane::fail("can't start the page's display: no pipe");
    auto pid = process::spawn({.argv = {display_program, "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                        "tcp", "-noreset"},
                               .parent_death_signal = SIGTERM,
                               .quiet = true,
                               .pass_fd = pipe_fds[1],
                               .stdin_null = true});
    ::close(pipe_fds[1]);
    if (!pid) {
        ::close(pipe_fds[0]);
        return korvane::fail("can't start the page's display (Xvfb): " + pid.error());
    }
    std::string number;
    pollfd ready{pipe_fds[0], POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until && !number.ends_with('\n')) {
        if (::poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(pipe_fds[0], &c, 1) != 1) break;
        number += c;
    }
    ::close(pipe_fds[0]);
    if (!number.ends_with('\n')) {
        process::stop(*pid, SIGTERM, std::chrono::seconds(2));
        return korvane::fail("the page's display (Xvfb) did not start");
    }
    number.pop_back();
    return PageDisplay{*pid, ":" + number};
}

void stop_page_display(PageDisplay& display) {
    if (display.pid > 0) process::stop(display.pid, SIGTERM, std::chrono::seconds(3));
    display.pid = -1;
}

}  // namespace page_host
