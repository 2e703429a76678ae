#pragma once
// Mouse button presses and releases as the window system reports them, with their times. The GUI
// toolkit reads one state per button per frame, so the two clicks of a double-click that arrive
// within one slow frame would merge into one click: the queue hands it one change per button per
// frame, and a press is judged a repeat of the last by when the operator pressed, not by how
// long the frames took. A change may carry its place in the order of all the window's input
// (`order`, see input_order.h), and where the pointer was when it came: the frame that takes it
// sees the pointer there, so a press judged by a late frame lands where it was made, not where
// the hand has moved the pointer since.
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

struct ImGuiIO;

namespace window_shell {

class MouseButtonQueue {
public:
    static constexpr int buttons = 5;

    static constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

    // Where in the window the pointer was, in the toolkit's coordinates.
    struct Place {
        float x = 0, y = 0;
    };

    // A change of `button` at `at` seconds of the window system's clock.
    void push(int button, bool down, double at, std::uint64_t order = 0, std::optional<Place> place = std::nullopt);
    // Before the toolkit's frame whose time will be `frame_time`: the next change of each
    // button, of those that came before `before`, goes into `io`. True while more changes wait
    // for the frames after it.
    bool feed(ImGuiIO& io, double frame_time, std::uint64_t before = no_limit);
    bool pending() const { return !changes_.empty(); }
    // The order of the first change still waiting.
    std::optional<std::uint64_t> first_order() const;

private:
    struct Change {
        int button = 0;
        bool down = false;
        double at = 0;
        std::uint64_t order = 0;
        std::optional<Place> place;
    };
    std::deque<Change> changes_;
    std::array<bool, buttons> down_{};
    std::array<double, buttons> last_press_{-1e9, -1e9, -1e9, -1e9, -1e9};
};

}  // namespace window_shell
