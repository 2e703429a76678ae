#pragma once
// OBS's main window on X11: OBS's frontend hands out the main window's X window id; the X
// library is opened at run time (the plugin links nothing), and every change goes through its
// own short display connection (XCB: a refused request is an answer, never an exit of OBS),
// so nothing is cached between uses.
#include <cstdint>
#include <optional>
#include <string>

namespace x11_window {

// A failure text, or none on success.
using Outcome = std::optional<std::string>;

// Sets (0.0 … 1.0) the window manager's opacity hint; a compositing window manager shows it.
Outcome set_opacity(std::uintptr_t window, double alpha);
// Unmaps the window (it leaves the screen and the taskbar).
Outcome hide(std::uintptr_t window);
// Maps the window, raises it and gives it the keyboard focus.
Outcome show(std::uintptr_t window);

}  // namespace x11_window
