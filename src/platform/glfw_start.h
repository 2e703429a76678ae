#pragma once
// GLFW started on the X display. A busy X server refuses a connection now and then (its queue of
// waiting connections is full, EAGAIN), so a refused display is tried again for a short while
// before the start gives up; a display that isn't set is not waited for.
#include <optional>
#include <string>

namespace glfw_start {

// Starts GLFW: none when it started, else why not, in GLFW's own words.
std::optional<std::string> start();

}  // namespace glfw_start
