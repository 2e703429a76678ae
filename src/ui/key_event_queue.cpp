/*
 * Turns a stream of key and character events into the one state per key that ImGui reads each
 * frame. Events wait in one queue, and feed moves them from its front into down_ and ImGui's input
 * until one has to wait for a later frame. It stops there and never skips ahead, so order holds
 * across keys and characters.
 */
#include "ui/key_event_queue.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

namespace window_shell {

namespace {

bool is_modifier(int key) {
    switch (key) {
        case GLFW_KEY_LEFT_CONTROL: case GLFW_KEY_RIGHT_CONTROL: case GLFW_KEY_LEFT_SHIFT: case GLFW_KEY_RIGHT_SHIFT:
        case GLFW_KEY_LEFT_ALT: case GLFW_KEY_RIGHT_ALT: case GLFW_KEY_LEFT_SUPER: case GLFW_KEY_RIGHT_SUPER: return true;
        default: return false;
    }
}

}  // namespace

void KeyEventQueue::key(int key, bool down, std::uint64_t order) {
    // GLFW reports a key it doesn't know as -1; dropping it here keeps feed's array indexes in
    // range.
    if (key < 0 || key >= keys) return;
    events_.push_back({true, key, down, 0, order});
}

void KeyEventQueue::character(unsigned int codepoint, std::uint64_t order) {
    events_.push_back({false, 0, false, codepoint, order});
}

std::optional<std::uint64_t> KeyEventQueue::first_order() const {
    if (events_.empty()) return std::nullopt;
    return events_.front().order;
}

bool KeyEventQueue::feed(ImGuiIO& io, std::uint64_t before) {
    std::array<bool, keys> changed{};
    bool pressed_a_key = false;
    while (!events_.empty()) {
        const Event& event = events_.front();
        if (event.order >= before) break;
        if (event.is_key) {
            // A down, A up, A down in one batch thus takes three frames, one change in each.
            if (changed[event.key]) break;
            // A modifier let go (or pressed) after a key pressed in this frame waits for the next
            // one: a quick Ctrl+A whose Ctrl comes up first is still Ctrl+A.
            if (pressed_a_key && is_modifier(event.key)) break;
            changed[event.key] = true;
            down_[event.key] = event.down;
            // A release doesn't set this, so characters queued after one still go in this frame.
            pressed_a_key = pressed_a_key || event.down;
        } else {
            if (pressed_a_key) break;
            io.AddInputCharacter(event.codepoint);
        }
        events_.pop_front();
    }
    static_assert(keys <= sizeof(io.KeysDown) / sizeof(io.KeysDown[0]));
    // The whole table is copied, so a key held with no new event stays down.
    for (int k = 0; k < keys; ++k) io.KeysDown[k] = down_[k];
    io.KeyCtrl = down_[GLFW_KEY_LEFT_CONTROL] || down_[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = down_[GLFW_KEY_LEFT_SHIFT] || down_[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = down_[GLFW_KEY_LEFT_ALT] || down_[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = down_[GLFW_KEY_LEFT_SUPER] || down_[GLFW_KEY_RIGHT_SUPER];
    return pending();
}

}  // namespace window_shell
