// Compiled on its own: Xlib's macros (None, Status, Bool …) would spoil other files of a batch.
#include "support/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace test_support {

namespace {

// The window id as xwininfo prints it, "0x…"; 0 when it isn't one.
unsigned long window_of(const std::string& window_id) {
    char* end = nullptr;
    // Base 16 takes the number with or without its prefix: "0x1a" and "1a" both give 26. When no
    // digit is read, end stays at the start of the text.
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
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is what a window manager sends when the
    // close button is pressed: the program handles it itself and may stay open.
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // True says only that the event went out, not that the window closed.
    const bool sent = XSendEvent(x, id, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

}  // namespace test_support

namespace test_support {

namespace {

// The mapped top window whose _NET_WM_PID is `pid` and that takes drops (XdndAware).
Window drop_target(Display* x, int pid) {
    const Atom wm_pid = XInternAtom(x, "_NET_WM_PID", False), aware = XInternAtom(x, "XdndAware", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        // Format 32 properties come back as an array of longs, even where a long has 64 bits,
        // hence the unsigned long read.
        if (XGetWindowProperty(x, children[i], wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left, &data) ==
                Success &&
            data && items == 1 && static_cast<int>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            unsigned char* version = nullptr;
            // Any type will do, as the presence of XdndAware counts and its version isn't read. A
            // matching window without it doesn't end the search: the program may have others.
            if (XGetWindowProperty(x, children[i], aware, 0, 1, False, AnyPropertyType, &type, &format, &items, &left,
                                   &version) == Success &&
                version && items == 1)
                found = children[i];
            if (version) XFree(version);
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

void send_dnd(Display* x, Window target, Atom message, long l1, long l2, long l3, long l4, Window source) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    // Slot 0 names the sending window, to which the target addresses its answers; the meaning of
    // the other four slots depends on the message.
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(x, target, False, NoEventMask, &event);
    XFlush(x);
}

// The file's URI, its bytes outside the unreserved ones written %XX.
std::string file_uri(const std::filesystem::path& file) {
    std::string uri = "file://";
    // Unsigned, since isalnum and the table index below need values from 0 to 255. Bytes are
    // escaped one at a time: a space becomes %20, and a UTF-8 é becomes %C3%A9.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') uri += static_cast<char>(c);
        else {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

}  // namespace

// Plays the source side of an XDND drag: enter, position, wait for the status, drop, hand over the
// file list, wait for finished. An empty result means success; otherwise it tells what went wrong.
std::string drop_files(const std::string& display, int pid, const std::vector<std::filesystem::path>& files, int x_at,
                       int y_at) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return "display " + display + " can't be opened";
    const Window target = drop_target(x, pid);
    if (!target) {
        XCloseDisplay(x);
        return "no window of the program takes drops";
    }
    const Atom enter = XInternAtom(x, "XdndEnter", False), position = XInternAtom(x, "XdndPosition", False),
               status = XInternAtom(x, "XdndStatus", False), drop = XInternAtom(x, "XdndDrop", False),
               finished = XInternAtom(x, "XdndFinished", False), selection = XInternAtom(x, "XdndSelection", False),
               copy = XInternAtom(x, "XdndActionCopy", False), uri_list = XInternAtom(x, "text/uri-list", False);
    // Never mapped: it exists to own the selection and to receive the target's replies.
    const Window source = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    // Ownership comes before the first message, because the target may ask for the data as soon as
    // it knows of the drag.
    XSetSelectionOwner(x, selection, source, CurrentTime);
    std::string list;
    for (const auto& file : files) list += file_uri(file) + "\r\n";

    // The top byte holds the protocol version, 5. Bit 0 stays clear, which says that the types are
    // listed in the message itself, here the single text/uri-list.
    send_dnd(x, target, enter, 5L << 24, static_cast<long>(uri_list), 0, 0, source);
    // Root coordinates share one long, x in the high half: 300, 200 is sent as 0x012C00C8.
    send_dnd(x, target, position, 0, (static_cast<long>(x_at) << 16) | y_at, CurrentTime, static_cast<long>(copy),
             source);
    std::string outcome = "the window never said it had the drop";
    bool dropped = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        // XNextEvent would block on an empty queue and overrun the time limit, so the loop polls.
        // XPending also flushes requests still buffered.
        if (!XPending(x)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        XEvent event{};
        XNextEvent(x, &event);
        // Further status messages are passed over once the drop is sent, so it goes out once.
        if (event.type == ClientMessage && event.xclient.message_type == status && !dropped) {
            if (!(event.xclient.data.l[1] & 1)) {
                outcome = "the window refused the drop";
                break;
            }
            send_dnd(x, target, drop, 0, CurrentTime, 0, 0, source);
            dropped = true;
        } else if (event.type == SelectionRequest) {
            const auto& asked = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = asked.requestor;
            reply.xselection.selection = asked.selection;
            reply.xselection.target = asked.target;
            reply.xselection.time = asked.time;
            // Property 0 (None) tells the requestor that the conversion was refused, and it stays
            // so for any type but text/uri-list.
            reply.xselection.property = 0;
            if (asked.target == uri_list) {
                // The data must be on the requestor's window before SelectionNotify goes out,
                // since the requestor reads the property on that event.
                XChangeProperty(x, asked.requestor, asked.property, uri_list, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                reply.xselection.property = asked.property;
            }
            XSendEvent(x, asked.requestor, False, NoEventMask, &reply);
            XFlush(x);
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            outcome.clear();
            break;
        }
    }
    XDestroyWindow(x, source);
    XCloseDisplay(x);
    return outcome;
}

}  // namespace test_support

namespace test_support {

OwnWindow::OwnWindow(const std::string& display, int pid, const std::string& title, bool dialog) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return;
    // Kept open for the object's whole life: the server destroys a client's windows when its
    // connection closes.
    display_ = x;
    const Window root = DefaultRootWindow(x);
    window_ = XCreateSimpleWindow(x, root, 10, 10, 200, 100, 0, 0, 0);
    // Xlib reads format 32 data as longs, so an int passed here would be read past its end.
    long owner = pid;
    XChangeProperty(x, window_, XInternAtom(x, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&owner), 1);
    XStoreName(x, window_, title.c_str());
    XChangeProperty(x, window_, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    Atom type = XInternAtom(x, dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(x, window_, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    // Set, like the type, before the window is mapped, since window managers read these hints at
    // that moment.
    if (dialog) XSetTransientForHint(x, window_, root);
    XMapWindow(x, window_);
    // The server has handled the map request by now, but a window manager may show the window
    // later, so viewable() can still be false at first.
    XSync(x, False);
}

OwnWindow::~OwnWindow() {
    if (!display_) return;
    auto* x = static_cast<Display*>(display_);
    XDestroyWindow(x, window_);
    XCloseDisplay(x);
}

bool OwnWindow::viewable() const {
    if (!display_) return false;
    auto* x = static_cast<Display*>(display_);
    XWindowAttributes attributes{};
    // IsViewable also requires mapped ancestors, so a window inside an unmapped frame doesn't
    // count.
    return XGetWindowAttributes(x, window_, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace test_support
