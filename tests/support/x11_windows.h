#pragma once
// What a window manager would do for a test under Xvfb, which runs none.
#include <string>

namespace test_support {

// Sends the window (an id as xwininfo prints it, "0x…") the message its close button sends
// (WM_DELETE_WINDOW); false when the display or the id can't be used.
bool ask_window_to_close(const std::string& display, const std::string& window_id);
// Destroys the window from outside its program, as a window manager may; false when the display
// or the id can't be used.
bool destroy_window(const std::string& display, const std::string& window_id);

}  // namespace test_support
