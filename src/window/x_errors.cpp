// Compiled on its own: Xlib's macros (None, Status, Bool …) would spoil other files of a batch.
#include "window/x_errors.h"

#include "diagnostics/log.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>

#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace x_errors {
namespace {

// The handler runs on whichever thread's Xlib call met the error.
std::mutex mutex;
std::set<Display*> expecting;
std::set<XID> gone;
std::set<Display*> survivable;
int logged = 0;
constexpr int log_limit = 50;

// Errors that say the resource isn't there any more; extension errors (GLX's bad drawable
// among them) name the window they met too.
bool says_gone(const XErrorEvent& error) {
    return error.error_code == BadWindow || error.error_code == BadDrawable || error.error_code >= 128;
}

int on_error(Display* display, XErrorEvent* error) {
    int count = 0;
    {
        std::lock_guard lock(mutex);
        if (expecting.contains(display)) return 0;
        if (says_gone(*error)) gone.insert(error->resourceid);
        if (logged > log_limit) return 0;
        count = ++logged;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    diagnostics::log(count > log_limit
                         ? std::string("window: more X errors follow; they aren't logged")
                         : fmt::format("window: X error {} (request {}.{}) on 0x{:x}; carrying on", text,
                                       static_cast<int>(error->request_code), static_cast<int>(error->minor_code),
                                       error->resourceid));
    return 0;
}

std::function<void()> last_step;

// Xlib ends the process when this returns, and no X request can be made any more: the last step
// runs here, without X, and the process ends when it is done.
int on_connection_lost(Display* display) {
    {
        // A watcher's own connection (to a server that may have ended before the watcher let go
        // of it) is its owner's to lose: the window's connection is untouched.
        std::lock_guard lock(mutex);
        if (survivable.contains(display)) {
            diagnostics::log(fmt::format("window: a watcher's connection to the X server {} was lost; it stops",
                                         DisplayString(display)));
            return 0;
        }
    }
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) std::_Exit(1);  // the last step itself met X again
    const bool main_display = display == glfwGetX11Display();
    diagnostics::log(fmt::format("window: the connection to the X server {} was lost; ending as a quit does",
                                 DisplayString(display)));
    std::function<void()> step;
    {
        std::lock_guard lock(mutex);
        step = last_step;
    }
    // Only the window's own connection ends the frame loop's thread, where the step may run.
    if (step && main_display) step();
    diagnostics::log("window: ended after losing the X connection");
    // The exit step ran as a quit's does, so the process ends as a quit does.
    std::_Exit(0);
}

}  // namespace

void install() {
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_connection_lost);
}

void on_connection_lost(std::function<void()> step) {
    std::lock_guard lock(mutex);
    last_step = std::move(step);
}

bool window_gone(GLFWwindow* window) {
    const Window id = window ? glfwGetX11Window(window) : 0;
    if (!id) return false;
    std::lock_guard lock(mutex);
    return gone.contains(id);
}

void expect_errors_on(void* display) {
    std::lock_guard lock(mutex);
    expecting.insert(static_cast<Display*>(display));
}

void forget_display(void* display) {
    std::lock_guard lock(mutex);
    expecting.erase(static_cast<Display*>(display));
    survivable.erase(static_cast<Display*>(display));
}

void survive_losing(void* display, std::atomic<bool>& lost) {
    auto* d = static_cast<Display*>(display);
    {
        std::lock_guard lock(mutex);
        survivable.insert(d);
    }
    // Xlib calls this after the handler above; returning leaves the process running, and every
    // later call on the display fails at once until it is closed.
    XSetIOErrorExitHandler(
        d, [](Display*, void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &lost);
}

}  // namespace x_errors
