#include "private_obs/desktop.h"

#include "window/x_errors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace private_obs {

namespace {

// Waits for `first` (-1: none) or one of `others` to read ready, or `limit`: whether `first` did.
bool wait_readable(int first, std::optional<std::chrono::milliseconds> limit, std::span<const int> others) {
    std::vector<pollfd> fds;
    if (first >= 0) fds.push_back({first, POLLIN, 0});
    for (int fd : others)
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    const int timeout = limit ? static_cast<int>(std::min<std::int64_t>(limit->count(), INT32_MAX)) : -1;
    if (fds.empty()) {
        if (limit) std::this_thread::sleep_for(*limit);
        return false;
    }
    if (::poll(fds.data(), fds.size(), timeout) <= 0) return false;
    return first >= 0 && fds.front().revents != 0;
}

}  // namespace

bool Desktop::wait_for_mapped_window(std::optional<std::chrono::milliseconds> limit, std::span<const int> others) {
    wait_readable(-1, limit, others);
    return true;
}

namespace {

class NullDesktop final : public Desktop {
public:
    HideOutcome hide_windows(pid_t) override { return {}; }
    std::vector<std::string> hide_dialogs(pid_t) override { return {}; }
    bool show_windows(pid_t) override { return false; }
    bool request_close(pid_t) override { return false; }
    bool sees_windows() const override { return false; }
};

// Windows can vanish between a query and an action on them (OBS closes a dialog, or ends):
// errors on our own connections are expected and ignored.
class X11Desktop final : public Desktop {
public:
    explicit X11Desktop(Display* display) : display_(display) {
        x_errors::expect_errors_on(display_);
        x_errors::survive_losing(display_, lost_);
        pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
        hidden_atom_ = XInternAtom(display_, "_KORVANE_HIDDEN", False);
        type_atom_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
        normal_atom_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        dialog_atom_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        name_atom_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8_atom_ = XInternAtom(display_, "UTF8_STRING", False);
        active_atom_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        protocols_atom_ = XInternAtom(display_, "WM_PROTOCOLS", False);
        delete_atom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    }

    ~X11Desktop() override {
        XCloseDisplay(display_);
        x_errors::forget_display(display_);
    }

    bool sees_windows() const override { return !lost_; }

    bool wait_for_mapped_window(std::optional<std::chrono::milliseconds> limit, std::span<const int> others) override {
        if (lost_) return false;
        if (!told_of_maps_) {
            // Told from now on of every window mapped at the top (or into a window manager's
            // frame there); one may have come up before this, so the caller looks once more.
            XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
            XFlush(display_);
            told_of_maps_ = true;
            return true;
        }
        // Events read in while the last look waited for its replies are in already.
        if (take_events()) return true;
        if (!wait_readable(ConnectionNumber(display_), limit, others)) return false;
        return take_events();
    }

    HideOutcome hide_windows(pid_t pid) override {
        HideOutcome outcome;
        for (Window w : windows_of(pid)) {
            outcome.found = true;
            if (!is_viewable(w)) continue;
            outcome.was_hidden = false;
            if (is_dialog(w)) outcome.dialogs.push_back(title(w));
            hide(w);
        }
        XSync(display_, False);
        return outcome;
    }

    std::vector<std::string> hide_dialogs(pid_t pid) override {
        std::vector<std::string> titles;
        for (Window w : windows_of(pid)) {
            if (!is_viewable(w) || !is_dialog(w)) continue;
            titles.push_back(title(w));
            hide(w);
        }
        XSync(display_, False);
        return titles;
    }

    bool show_windows(pid_t pid) override {
        auto windows = windows_of(pid);
        for (Window w : windows) {
            if (!has_property(w, hidden_atom_)) continue;
            XDeleteProperty(display_, w, hidden_atom_);
            XMapRaised(display_, w);
        }
        XSync(display_, False);
        bool activated = false;
        for (Window w : windows) {
            if (!is_viewable(w)) continue;
            XRaiseWindow(display_, w);
            if (!activated) activate(w), activated = true;
        }
        XSync(display_, False);
        return !windows.empty();
    }

    bool request_close(pid_t pid) override {
        auto main = main_window(pid);
        if (!main) return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *main;
        event.xclient.message_type = protocols_atom_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(delete_atom_);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, *main, False, NoEventMask, &event);
        XSync(display_, False);
        return true;
    }

private:
    // Reads the events that have come; whether a window was mapped among them.
    bool take_events() {
        bool mapped = false;
        while (!lost_ && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            mapped = mapped || event.type == MapNotify;
        }
        return mapped;
    }

    std::optional<unsigned long> cardinal(Window w, Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) != Success)
            return std::nullopt;
        std::optional<unsigned long> value;
        if (data && type == XA_CARDINAL && format == 32 && count == 1) value = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return value;
    }

    bool has_property(Window w, Atom property) { return cardinal(w, property).has_value(); }

    bool is_viewable(Window w) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable;
    }

    // Top-level windows of the process: children of the root, or, under a reparenting window
    // manager, the client windows inside its frames.
    std::vector<Window> windows_of(pid_t pid) {
        if (lost_) return {};
        std::vector<Window> found;
        collect(DefaultRootWindow(display_), pid, 0, found);
        return found;
    }

    void collect(Window parent, pid_t pid, int depth, std::vector<Window>& found) {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return;
        std::vector<Window> list(children, children + count);
        if (children) XFree(children);
        for (Window w : list) {
            auto owner = cardinal(w, pid_atom_);
            if (owner) {
                if (static_cast<pid_t>(*owner) == pid) found.push_back(w);
                continue;
            }
            if (depth < 2) collect(w, pid, depth + 1, found);
        }
    }

    std::string title(Window w) {
        // The UTF-8 name first, as toolkits set it; else the older one.
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string named;
        if (XGetWindowProperty(display_, w, name_atom_, 0, 1024, False, utf8_atom_, &type, &format, &count, &after,
                               &data) == Success &&
            data && type == utf8_atom_ && format == 8)
            named.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
        if (!named.empty()) return named;
        XTextProperty text{};
        std::string out;
        if (XGetWMName(display_, w, &text) && text.value) {
            out.assign(reinterpret_cast<char*>(text.value), text.nitems);
            XFree(text.value);
        }
        return out;
    }

    void hide(Window w) {
        long one = 1;
        XChangeProperty(display_, w, hidden_atom_, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&one), 1);
        XWithdrawWindow(display_, w, DefaultScreen(display_));
    }

    bool has_window_type(Window w, Atom wanted) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = false;
        if (XGetWindowProperty(display_, w, type_atom_, 0, 8, False, XA_ATOM, &type, &format, &count, &after, &data) ==
                Success &&
            data && format == 32)
            for (unsigned long i = 0; i < count; ++i) found = found || reinterpret_cast<Atom*>(data)[i] == wanted;
        if (data) XFree(data);
        return found;
    }

    // A message or a question: a window transient for another, or one of the dialog type.
    bool is_dialog(Window w) {
        Window transient_for = 0;
        return XGetTransientForHint(display_, w, &transient_for) || has_window_type(w, dialog_atom_);
    }

    bool is_normal_top_level(Window w) {
        Window transient_for = 0;
        if (XGetTransientForHint(display_, w, &transient_for)) return false;
        return has_window_type(w, normal_atom_);
    }

    // OBS's main window: a normal top-level window whose title begins with "OBS " (projectors,
    // docks and dialogs carry other titles or types); failing that, its first normal window.
    std::optional<Window> main_window(pid_t pid) {
        std::optional<Window> first_normal;
        for (Window w : windows_of(pid)) {
            if (!is_normal_top_level(w)) continue;
            if (title(w).starts_with("OBS ")) return w;
            if (!first_normal) first_normal = w;
        }
        return first_normal;
    }

    void activate(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = active_atom_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // a request from a pager-like tool, which managers honour
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }

    Display* display_;
    // Its X server went away (a test's, or the session's while OBS lived on): nothing more is asked of it.
    std::atomic<bool> lost_{false};
    bool told_of_maps_ = false;  // only the watch that waits for maps reads the events they bring
    Atom pid_atom_, hidden_atom_, type_atom_, normal_atom_, active_atom_, protocols_atom_, delete_atom_;
    Atom dialog_atom_, name_atom_, utf8_atom_;
};

}  // namespace

std::unique_ptr<Desktop> open_desktop() {
    const char* name = std::getenv("DISPLAY");
    return open_desktop(name ? name : "");
}

std::unique_ptr<Desktop> open_desktop(const std::string& display_name) {
    if (display_name.empty()) return std::make_unique<NullDesktop>();
    // Once: another thread's install could land inside one of GLFW's own error-catching calls.
    static std::once_flag installed;
    std::call_once(installed, x_errors::install);
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return std::make_unique<NullDesktop>();
    return std::make_unique<X11Desktop>(display);
}

}  // namespace private_obs
