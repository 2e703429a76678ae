// Compiled on its own: Xlib's macros (None, Status, Bool …) would spoil other files of a batch.
#include "support/x11_windows.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace test_support {

namespace {

// The window id as xwininfo prints it, "0x…"; 0 when it isn't one.
unsigned long window_of(const std::string& window_id) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(window_id.c_str(), &end, 16);
    return end == window_id.c_str() ? 0 : id;
}

}  // namespace

bool destroy_window(const std::string& display, const std::string& window_id) {
    const unsigned long id = window_of(window_id);
    if (id == 0) return false;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    XDestroyWindow(x, id);
    XSync(x, False);
    XCloseDisplay(x);
    return true;
}

bool ask_window_to_close(const std::string& display, const std::string& window_id) {
    const unsigned long id = window_of(window_id);
    if (id == 0) return false;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(x, id, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

}  // namespace test_support
