#pragma once
// X errors the program lives through. Xlib's own handler ends the process at the first error,
// and a window taken away from outside (a window manager may destroy one) makes every request on
// it fail. The handler here logs the errors instead and remembers the windows an error said are
// gone, so their owner can close them as closed windows.
#include <atomic>
#include <functional>

struct GLFWwindow;

namespace x_errors {

// Puts the handler in place. GLFW puts Xlib's own back after some of its calls (making a window
// among them): called again after those, and once a frame.
void install();
// What runs when the connection to the X server itself is lost (the server ended, or a client
// killed ours): no X request may be made in it, and the process ends after it.
void on_connection_lost(std::function<void()> step);
// Whether an X error has said that this window of GLFW's no longer exists.
bool window_gone(GLFWwindow* window);
// Errors on this display (a Display*) are expected by its owner, which looks at windows that may
// vanish at any time: they are neither logged nor remembered. Until forget_display.
void expect_errors_on(void* display);
void forget_display(void* display);
// Losing this display's connection ends only its owner's use of it, not the process: `lost` is
// set, and the owner stops using it and closes it. Until forget_display.
void survive_losing(void* display, std::atomic<bool>& lost);

}  // namespace x_errors
