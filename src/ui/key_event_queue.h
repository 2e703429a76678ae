#pragma once
// Keys and typed characters as the window system reports them, in order. The GUI toolkit reads
// one state per key per frame and a text field reads the frame's characters before its keys, so
// a key pressed and let go within one frame would be lost, and a character typed after a key
// (BackSpace, then a letter) would be taken before it. The queue hands each frame the events it
// can take without that: it stops before a second change of a key and before a character that
// follows a key pressed in the same frame; the rest wait for the next frames. Each event may carry
// its place in the order of all the window's input (`order`, see input_order.h).
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

struct ImGuiIO;

namespace window_shell {

class KeyEventQueue {
public:
    static constexpr int keys = 512;

    static constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

    void key(int key, bool down, std::uint64_t order = 0);
    void character(unsigned int codepoint, std::uint64_t order = 0);
    // Before the toolkit's frame: the events it can take, of those that came before `before`,
    // go into `io`, the modifier states with them. True while more wait for the frames after it.
    bool feed(ImGuiIO& io, std::uint64_t before = no_limit);
    bool pending() const { return !events_.empty(); }
    // The order of the first event still waiting.
    std::optional<std::uint64_t> first_order() const;

private:
    struct Event {
        bool is_key = true;
        int key = 0;
        bool down = false;
        unsigned int codepoint = 0;
        std::uint64_t order = 0;
    };
    std::deque<Event> events_;
    std::array<bool, keys> down_{};
};

}  // namespace window_shell
