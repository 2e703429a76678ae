#pragma once
// Driving Korvane's real window under Xvfb as an operator does: the real pointer moved and clicked
// and keys typed through the X server (xdotool's XTest), at the places the window drew its widgets
// in the frame before (KORVANE_DRAWN_ITEMS, written by the window after each frame).
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// One widget as the window last drew it.
struct DrawnWidget {
    std::string kind;  // "item" for ImGui's own labelled widgets, else the recorder's kind
    std::string label;
    std::string window;
    int depth = 999;  // of its window, 0 frontmost
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool enabled = true, visible = true, selected = false;
    std::string value;
    std::string hover;
    bool has_box() const { return max_x > min_x && max_y > min_y; }
};

// What to look for: a label, and where given, its kind and window (a part of the window's name).
struct WidgetQuery {
    std::string label;
    std::string kind;
    std::string window;
    bool prefix = false;  // the label starts with `label`
    std::string hover;    // a part of its hover text
};

std::vector<DrawnWidget> read_drawn_widgets(const std::filesystem::path& file);

class RealWindow {
public:
    RealWindow(std::string display, std::filesystem::path drawn_items) :
        display_(std::move(display)), drawn_(std::move(drawn_items)) {}

    std::vector<DrawnWidget> widgets() const { return read_drawn_widgets(drawn_); }
    // The frontmost visible widget that answers the query, with a box.
    std::optional<DrawnWidget> find(const WidgetQuery& query) const;
    // Waits until it is drawn (and enabled, when asked).
    std::optional<DrawnWidget> wait_for(const WidgetQuery& query, std::chrono::milliseconds limit,
                                        bool enabled = true) const;
    bool wait_gone(const WidgetQuery& query, std::chrono::milliseconds limit) const;
    // Waits until it is drawn, and when its page has scrolled it out of sight, turns the wheel
    // there, as an operator would, to bring it into view.
    std::optional<DrawnWidget> wait_in_sight(const WidgetQuery& query, std::chrono::milliseconds limit);
    // Any drawn text (any kind) that contains `part`.
    std::optional<DrawnWidget> find_text(const std::string& part) const;
    bool wait_for_text(const std::string& part, std::chrono::milliseconds limit) const;

    // The real pointer: to the widget's centre, then a click of `button` (1 left, 3 right).
    // False, with why in last_error(), when no such widget is drawn within the time.
    bool click(const WidgetQuery& query, int button = 1, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Each step waits for a frame that saw it: the pointer arrive, the button held, the button let go.
    void click_at(float x, float y, int button = 1);
    // A quick hand: pressed and let go at once where the pointer is, whether or not a frame saw
    // the button held in between.
    void tap(int button = 1);
    // The left button held at the widget's centre and the pointer moved by (dx, dy) in steps, each
    // seen by a frame, then let go. False, with why in last_error(), when no such widget is drawn.
    bool drag(const WidgetQuery& query, float dx, float dy, std::chrono::milliseconds limit = std::chrono::seconds(20));
    void move_to(float x, float y);
    // The wheel turned `notches` at (x, y): down for more than 0, up for less.
    void wheel(float x, float y, int notches);
    // Moved there without waiting for a frame to see it, as a hand moves on while the window is busy.
    void move_now(float x, float y);
    // Waits until the window has drawn `count` more frames, each seeing the pointer nudged by a
    // pixel where it stands: what the App decides in the frames after a click has been drawn by
    // then. False when a frame did not come.
    bool frames_drawn(int count);
    // Where the window's last frame saw the pointer, and which buttons held; none before a frame
    // saw it over the window.
    struct Pointer {
        int x = 0, y = 0;
        std::string held;  // X's button numbers, "" for none
    };
    std::optional<Pointer> pointer() const;
    // The real keyboard: text typed as a person would, and keys by their X names ("Return",
    // "ctrl+a", "Escape", "BackSpace").
    void type(const std::string& text);
    void key(const std::string& keys);
    // Typed at the X server's full speed, with no pause between the keys.
    void type_fast(const std::string& text);
    // Put on the clipboard and pasted with Ctrl+V where the keyboard is; false when the clipboard
    // could not be had.
    bool paste(const std::string& text);
    // The desktop's file chooser (zenity's) titled `title`, answered as a person would: its location
    // typed (Ctrl+L), then Return. False when no such window comes up within the time.
    bool answer_file_chooser(const std::string& title, const std::filesystem::path& file,
                             std::chrono::milliseconds limit = std::chrono::seconds(60));
    // The whole screen into a PNG.
    bool screenshot(const std::filesystem::path& png) const;

    const std::string& last_error() const { return last_error_; }
    const std::string& display() const { return display_; }

private:
    std::optional<DrawnWidget> scroll_into_view(const WidgetQuery& query);
    // The button pressed and let go where the pointer already is, each seen by a frame.
    void press_and_release(float x, float y, int button);
    // Waits until a frame saw the pointer as `seen` says; false after the deadline.
    template <class Seen>
    bool wait_for_pointer(Seen seen) const;
    bool over_window(float x, float y) const;
    std::string xdotool(const std::vector<std::string>& args) const;
    // Whether the window of this id (as xdotool prints it) is still there and shown.
    bool window_viewable(const std::string& window) const;
    // Makes `text` the display's clipboard (CLIPBOARD selection).
    bool put_on_clipboard(const std::string& text) const;
    std::string display_;
    std::filesystem::path drawn_;
    std::string last_error_;
};

// A short list of what was drawn, for a failure's message.
std::string describe_widgets(const std::vector<DrawnWidget>& widgets, std::size_t at_most = 80);

}  // namespace test_support
