#pragma once
// What a window manager would do for a test under Xvfb, which runs none.
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// Sends the window (an id as xwininfo prints it, "0x…") the message its close button sends
// (WM_DELETE_WINDOW); false when the display or the id can't be used.
bool ask_window_to_close(const std::string& display, const std::string& window_id);
// Destroys the window from outside its program, as a window manager may; false when the display
// or the id can't be used.
bool destroy_window(const std::string& display, const std::string& window_id);
// Drops the files on the top window of the program `pid` at (x, y) on the screen, as a file
// manager does over XDND: enter, position, drop, the list handed over as text/uri-list when the
// window asks for it. Empty when the window took the drop (it said it was finished); else why not.
std::string drop_files(const std::string& display, int pid, const std::vector<std::filesystem::path>& files, int x,
                       int y);

// A window of the test's own with a process id and a title as a program's windows carry them
// (_NET_WM_PID, WM_NAME, _NET_WM_NAME): a dialog (transient for the root window, of the dialog
// type) or a plain top-level window. Shown at once, gone with the object.
class OwnWindow {
public:
    OwnWindow(const std::string& display, int pid, const std::string& title, bool dialog);
    ~OwnWindow();
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    // Mapped and viewable now.
    bool viewable() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace test_support
