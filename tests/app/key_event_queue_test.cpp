// The window's keys and typed characters reach the toolkit one frame's worth at a time, so a tap
// shorter than a frame is seen and text keeps the order it was typed in.
#include "ui/key_event_queue.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace {

// A context of the test's own; the one the other tests of this program share comes back after.
struct Context {
    Context() : before(ImGui::GetCurrentContext()), own(ImGui::CreateContext()) { ImGui::SetCurrentContext(own); }
    ~Context() {
        ImGui::DestroyContext(own);
        ImGui::SetCurrentContext(before);
    }
    ImGuiContext* before;
    ImGuiContext* own;
};

// What one frame sees: the keys down and the characters typed ("a", "[BS]", "[CTRL]" …).
std::string frame_seen(ImGuiIO& io) {
    std::string seen;
    if (io.KeyCtrl) seen += "[CTRL]";
    for (int k : {GLFW_KEY_A, GLFW_KEY_B, GLFW_KEY_BACKSPACE, GLFW_KEY_END})
        if (io.KeysDown[k]) seen += k == GLFW_KEY_BACKSPACE ? "[BS]" : k == GLFW_KEY_END ? "[END]" : k == GLFW_KEY_A ? "[A]" : "[B]";
    for (ImWchar c : io.InputQueueCharacters) seen += static_cast<char>(c);
    io.InputQueueCharacters.resize(0);
    return seen;
}

struct Event {
    int key;  // 0: a character
    bool down;
    char character;
};

Event key_down(int key) { return {key, true, 0}; }
Event key_up(int key) { return {key, false, 0}; }
Event typed(char c) { return {0, false, c}; }

}  // namespace

TEST(KeyEventQueue, EveryTapAndCharacterReachesAFrameInOrder) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> frames;
    };
    const std::vector<Case> cases{
        {"a tap within one frame is held for a frame", {key_down(GLFW_KEY_BACKSPACE), key_up(GLFW_KEY_BACKSPACE)}, {"[BS]", ""}},
        {"Ctrl+A tapped: the A is seen with Ctrl held",
         {key_down(GLFW_KEY_LEFT_CONTROL), key_down(GLFW_KEY_A), key_up(GLFW_KEY_A), key_up(GLFW_KEY_LEFT_CONTROL)},
         {"[CTRL][A]", ""}},
        {"a letter typed after BackSpace comes a frame later",
         {key_down(GLFW_KEY_BACKSPACE), key_up(GLFW_KEY_BACKSPACE), key_down(GLFW_KEY_B), typed('b'), key_up(GLFW_KEY_B)},
         {"[BS]", "[B]", "b"}},
        {"characters typed before a key share its frame",
         {typed('x'), typed('y'), key_down(GLFW_KEY_END), key_up(GLFW_KEY_END)}, {"[END]xy", ""}},
        {"the same key twice in one frame is two presses",
         {key_down(GLFW_KEY_BACKSPACE), key_up(GLFW_KEY_BACKSPACE), key_down(GLFW_KEY_BACKSPACE), key_up(GLFW_KEY_BACKSPACE)},
         {"[BS]", "", "[BS]", ""}},
    };
    for (const auto& c : cases) {
        Context context;
        ImGuiIO& io = ImGui::GetIO();
        window_shell::KeyEventQueue queue;
        for (const auto& e : c.events) {
            if (e.key) queue.key(e.key, e.down);
            else queue.character(static_cast<unsigned char>(e.character));
        }
        std::vector<std::string> frames;
        for (int frame = 0; frame < 10; ++frame) {
            const bool more = queue.feed(io);
            frames.push_back(frame_seen(io));
            if (!more) break;
        }
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

// Ctrl came in one frame, and the A with Ctrl let go before it in the next: the A is still seen
// with Ctrl held.
TEST(KeyEventQueue, ACtrlLetGoBeforeItsKeyStillHoldsForIt) {
    Context context;
    ImGuiIO& io = ImGui::GetIO();
    window_shell::KeyEventQueue queue;
    queue.key(GLFW_KEY_LEFT_CONTROL, true);
    queue.feed(io);
    EXPECT_EQ(frame_seen(io), "[CTRL]");
    queue.key(GLFW_KEY_A, true);
    queue.key(GLFW_KEY_LEFT_CONTROL, false);
    queue.key(GLFW_KEY_A, false);
    std::vector<std::string> frames;
    for (int frame = 0; frame < 10; ++frame) {
        const bool more = queue.feed(io);
        frames.push_back(frame_seen(io));
        if (!more) break;
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"[CTRL][A]", ""}));
}
