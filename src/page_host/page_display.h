#pragma once
// Each page's own X display: an Xvfb screen of exactly the page's size that only the page's
// browser draws on. The page never shows on the operator's desktop, never takes the focus, and
// OBS's screen capture ("xshm_input") reads it by its display name. No other local user reaches it.
//
// The display's number is one no other X server holds: neither its socket in /tmp/.X11-unix nor
// its lock file is there. (Inside a network namespace an X server's abstract socket is apart from
// the machine's, so Xvfb would take a number another server's path socket already has, and put
// its own socket in its place.) A server that does not come up is tried again on the next number.
//
// A host starts each display past the number its last one took, so a number just let go is not
// taken again at once: OBS's screen capture of an ended page may still hold its connection to the
// old server for a moment, and it must not meet a new server under the same name.
#include "base/result.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace page_host {

inline constexpr const char* display_program = "Xvfb";

struct PageDisplay {
    pid_t pid = -1;
    std::string name;  // ":N"
    unsigned number = 0;
};

// Where the X servers' sockets and lock files are, so tests can look at their own.
struct XServerFolders {
    std::filesystem::path sockets = "/tmp/.X11-unix";
    std::filesystem::path locks = "/tmp";
};

// The first display number from `from` whose socket and lock file are both absent.
unsigned free_display_number(const XServerFolders& folders, unsigned from = 0);

// Tries the free numbers from `from` up, then from 0 when none above it is free. The display lets
// in only local clients of this process's user and of `users` (see display_access.h).
korvane::Result<PageDisplay> start_page_display(std::uint32_t width, std::uint32_t height,
                                                const XServerFolders& folders = {}, unsigned from = 0,
                                                const std::vector<uid_t>& users = {});
void stop_page_display(PageDisplay& display);
bool display_runs(const PageDisplay& display);

}  // namespace page_host
