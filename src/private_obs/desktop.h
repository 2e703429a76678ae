#pragma once
// The private OBS's windows on the desktop, found by the process that owns them: hiding them
// while OBS starts and its dialogs while it runs, showing them on request and asking OBS's main
// window to close. X11 through
// libX11 (the window manager protocols: withdraw, map and raise, _NET_ACTIVE_WINDOW,
// WM_DELETE_WINDOW); where no X display can be opened, a back end that finds no windows.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace private_obs {

class Desktop {
public:
    virtual ~Desktop() = default;

    struct HideOutcome {
        bool found = false;       // the process has windows on the desktop
        bool was_hidden = true;   // none of them was showing before the call
        std::vector<std::string> dialogs;  // the titles of the dialogs among those it hid
    };
    // Hides every showing top-level window of the process, marking each as hidden by Korvane.
    virtual HideOutcome hide_windows(pid_t pid) = 0;
    // Hides the process's dialogs that are showing (windows transient for another, or of the
    // dialog type: OBS's messages), marked as hidden by Korvane; their titles. Its other windows
    // (its main window, its projectors) stay as they are.
    virtual std::vector<std::string> hide_dialogs(pid_t pid) = 0;
    // Shows again the windows that Korvane hid and brings the process's windows to the front;
    // false when the process has no windows.
    virtual bool show_windows(pid_t pid) = 0;
    // Sends OBS's main window the window manager's close request; false when none was found.
    virtual bool request_close(pid_t pid) = 0;
    // Whether this back end can see windows at all (false for the null back end).
    virtual bool sees_windows() const = 0;
    // Waits until a window was mapped anywhere on the desktop, one of `others` reads ready, or
    // `limit` passed (none: no limit): whether a window was mapped. A back end that can't tell
    // waits the same way and says one may have been.
    virtual bool wait_for_mapped_window(std::optional<std::chrono::milliseconds> limit, std::span<const int> others);
};

// X11 on $DISPLAY when it opens, else the null back end. Each caller (thread) opens its own.
std::unique_ptr<Desktop> open_desktop();
// The same on the display named (":3"), whatever $DISPLAY says.
std::unique_ptr<Desktop> open_desktop(const std::string& display_name);

}  // namespace private_obs
