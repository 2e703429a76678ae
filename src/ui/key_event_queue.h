#pragma once
// Keys and typed characters as the window system reports them, in order. The GUI toolkit reads
// one state per key per frame and a text field reads the frame's characters before its keys, so
// a key pressed and let go within one frame would be lost, and a character typed after a key
// (BackSpace, then a letter) would be taken before it. The queue hands each frame the events it
// can take without that: it stops before a second change of a key and before a character that
// follows a key pressed in the same frame; the rest wait for the next frames.
#include <array>
#include <deque>

struct ImGuiIO;

namespace window_shell {

class KeyEventQueue {
public:
    static constexpr int keys = 512;

    void key(int key, bool down);
    void character(unsigned int codepoint);
    // Before the toolkit's frame: the events it can take go into `io`, the modifier states with
    // them. True while more wait for the frames after it.
    bool feed(ImGuiIO& io);
    bool pending() const { return !events_.empty(); }

private:
    struct Event {
        bool is_key = true;
        int key = 0;
        bool down = false;
        unsigned int codepoint = 0;
    };
    std::deque<Event> events_;
    std::array<bool, keys> down_{};
};

}  // namespace window_shell
