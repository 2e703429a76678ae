#pragma once
// The native window around the immediate-mode UI: a GLFW window with an OpenGL 3 context,
// Dear ImGui on top, and the loop that drives the application object frame by frame.
#include "window/window_options.h"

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

// A native window of its own beside the main one (a monitor window): its drawing context shares
// the main window's textures, and its GUI context shares the main one's fonts. Drawn only inside
// the main window's frame: begin_frame makes its GUI context current, end_frame shows what was
// drawn and makes the main window's current again.
class ExtraWindow {
public:
    virtual ~ExtraWindow() = default;
    virtual void begin_frame() = 0;
    virtual void end_frame() = 0;
    // The window's close button was used since the window was made.
    virtual bool close_requested() const = 0;
    // Kept above other windows, or not; takes effect at once.
    virtual void set_floating(bool floating) = 0;
    virtual void set_position(float x, float y) = 0;
    virtual void set_content_size(float width, float height) = 0;
    // The content area's top-left corner on the screen and its size, in points.
    virtual std::pair<float, float> position() const = 0;
    virtual std::pair<float, float> content_size() const = 0;
};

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
    // A window of its own with this title and content size, kept above others when `floating`;
    // none where no second native window can be made.
    virtual std::unique_ptr<ExtraWindow> open_window(const std::string& title, float width, float height,
                                                     bool floating) {
        (void)title, (void)width, (void)height, (void)floating;
        return nullptr;
    }
};

// What the shell asks of the application object, in the order it calls it.
class ShellApp {
public:
    // The window around the object; set once, right after creation.
    virtual void set_host(WindowHost*) {}
    virtual ~ShellApp() = default;
    // Draws one whole frame.
    virtual void update() = 0;
    // The frame just drawn is on screen (its buffers swapped).
    virtual void frame_shown() {}
    // The window manager or Ctrl+Q asked to close; answering false keeps the window open.
    virtual bool on_close_requested() { return true; }
    // The window has closed; runs once.
    virtual void on_exit() {}
    // The window's connection to the X server was lost: the exit, without anything drawn.
    virtual void on_display_lost() { on_exit(); }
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
