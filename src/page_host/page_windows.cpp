#include "page_host/page_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace page_host {
namespace {

std::string class_of(Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return {};
    std::string out = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return out;
}

bool showing(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
           attributes.width > 16;
}

}  // namespace

std::optional<unsigned long> find_page_window(const std::string& display_name, const std::string& window_class) {
    std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(display_name.c_str()), &XCloseDisplay);
    if (!display) return std::nullopt;
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &up, &children, &count)) return std::nullopt;
    std::optional<unsigned long> found;
    for (unsigned i = 0; i < count && !found; ++i)
        if (class_of(display.get(), children[i]) == window_class && showing(display.get(), children[i]))
            found = children[i];
    if (children) XFree(children);
    return found;
}

}  // namespace page_host
