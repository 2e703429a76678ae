#pragma once
// Monitor windows as GLFW windows of their own beside the main one.
#include "window/window_shell.h"

#include <memory>
#include <string>

struct GLFWwindow;

namespace window_shell {

// A window whose GL context shares `main`'s objects and whose GUI context shares the current
// GUI context's font atlas and style. Called with the main window's GL and GUI contexts
// current, which are current again on return; none when GLFW can't make the window.
std::unique_ptr<ExtraWindow> make_extra_window(GLFWwindow* main, const std::string& title, float width, float height,
                                               bool floating);

}  // namespace window_shell
