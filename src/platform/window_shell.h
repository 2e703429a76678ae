#pragma once
// The native window around the immediate-mode UI: a GLFW window with an OpenGL 3 context,
// Dear ImGui on top, and the loop that drives the application object frame by frame.
#include "window_options.h"

#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace window_shell {

// What the application object may ask of the window around it.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void set_title(const std::string& title) = 0;
    // Asks the window to close, as its close button does (the close request still runs).
    virtual void request_close() = 0;
    // Whether the window has the keyboard focus.
    virtual bool focused() const = 0;
    // Brings the window to the front with the keyboard focus.
    virtual void take_focus() = 0;
    // Where the window's content stands on the screen (a tutorial recording's rectangles).
    virtual std::pair<int, int> screen_position() const { return {0, 0}; }
};

// What the shell asks of the application object, in the order it calls it.
class ShellApp {
public:
    // The window around the object; set once, right after creation.
    virtual void set_host(WindowHost*) {}
    virtual ~ShellApp() = default;
    // Draws one whole frame.
    virtual void update() = 0;
    // The window manager or Ctrl+Q asked to close; answering false keeps the window open.
    virtual bool on_close_requested() { return true; }
    // The window has closed; runs once.
    virtual void on_exit() {}
    // Files dropped onto the window, in the order the system gave them.
    virtual void on_files_dropped(std::vector<std::string>) {}
    // Ask to be drawn again after this delay even without input; none waits for input.
    virtual std::optional<std::chrono::milliseconds> repaint_after() { return std::nullopt; }
    virtual ImVec4 clear_color() { return ImVec4(0.07f, 0.07f, 0.11f, 1.0f); }
};

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct Options {
    window_options::Size inner_size = window_options::default_size;
    window_options::Size minimum_size = window_options::minimum_size;
    Icon icon;
};

using Creator = std::function<std::unique_ptr<ShellApp>()>;

// Opens the window and runs the loop until it has closed. The creator runs once on the main
// thread after the window and its drawing context exist. Answers the process exit status.
int run(const Options& options, const Creator& creator);

// The icon compiled into the program, decoded to RGBA; fatal when it does not decode.
Icon decode_app_icon();

}  // namespace window_shell
