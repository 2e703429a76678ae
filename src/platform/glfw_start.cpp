/*
 * Calls glfwInit until it succeeds, fails for a reason other than a refused display, or another
 * pause would reach the three-second limit.
 */
#include "platform/glfw_start.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace glfw_start {

std::optional<std::string> start() {
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + 3s;
    // The pauses double up to a ceiling: 20, 40, 80, 160, then 200 ms each.
    for (auto pause = 20ms;; pause = std::min(pause * 2, 200ms)) {
        if (glfwInit()) return std::nullopt;
        const char* text = nullptr;
        glfwGetError(&text);
        std::string why = text ? text : "GLFW gave no reason";
        const char* display = std::getenv("DISPLAY");
        const bool refused = display && *display && why.find("Failed to open display") != std::string::npos;
        if (!refused || Clock::now() + pause >= until) return why;
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace glfw_start
