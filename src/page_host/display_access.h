#pragma once
// Who may reach a page's display: an Xvfb open to local clients lets any local user watch the
// page and type into it. Each display starts with a cookie only this process holds, so the
// server lets in no local client by default, and this process then lets in the local users
// named (by user id, which the server reads off each connection's socket): its own (itself, and
// the OBS it runs, whose screen capture opens the display by name) and the pages' user.
#include "base/result.h"

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace page_host {

struct DisplayCookie {
    std::array<std::uint8_t, 16> bytes{};
};

korvane::Result<DisplayCookie> new_display_cookie();

// The cookie as an X authority file, in memory only (closed on exec: the server gets it at a
// number of its own), for the server's "-auth /proc/self/fd/N".
korvane::Result<int> authority_in_memory(const DisplayCookie& cookie);

// Connects with the cookie and lets in each user (besides this process's own) on that display.
korvane::Result<void> let_in_users(const std::string& display, const DisplayCookie& cookie,
                                   const std::vector<uid_t>& users);

}  // namespace page_host
