#pragma once
// One panel of the real code drawn frame by frame in an ImGui context of its own: headless, or,
// when a picture is wanted, through a hidden GLFW window (an X display such as Xvfb) whose last
// frame is read back and written as a PNG file. Pointer moves and presses are replayed by
// setting the pointer before each frame.
#include "app/harness/hidden_gl_window.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PanelRunner {
public:
    // With `png`, a hidden window of this size; without, a headless context. Without
    // `own_context` the frames run in the current context (a test program keeps one for all).
    PanelRunner(float width, float height, std::optional<std::filesystem::path> png, bool own_context = true);
    ~PanelRunner();
    PanelRunner(const PanelRunner&) = delete;
    PanelRunner& operator=(const PanelRunner&) = delete;

    // Why the window could not be opened; none when it could (or none was asked for).
    const std::optional<std::string>& failure() const { return failure_; }

    // The pointer for the next frames.
    void pointer(ImVec2 at, bool down);
    // Runs one frame of `body` inside a full-screen window; `drawn` records it (its items anew).
    void frame(const std::function<void()>& body, app::ui::Recorder& drawn);
    // A pointer drag from `from` by `by` points: hover, press, move, release and rest, one frame
    // each.
    void drag(ImVec2 from, ImVec2 by, const std::function<void()>& body, app::ui::Recorder& drawn);
    // Renders the last frame into the PNG file; false with a message on standard error.
    bool write_png();

private:
    std::unique_ptr<HiddenGlWindow> window_;
    std::optional<std::filesystem::path> png_;
    std::optional<std::string> failure_;
    ImVec2 pointer_{-1000, -1000};
    bool down_ = false;
    bool own_context_ = true;
    float width_, height_;
};
