/*
 * Runs a panel's drawing code frame by frame with a scripted pointer, and can save the last frame
 * as a picture. Each frame records its items into the caller's recorder. A hidden OpenGL window
 * exists only when a picture path was given and the window could be opened; without it, frames
 * still run through ImGui but nothing is rasterised. `write_png` rasterises the draw data that the
 * latest `frame` left behind, so a frame must come first.
 */
#include "app/ui/panel_runner.h"

#include "graphics/png_file.h"
#include "ui/headless.h"

#include <GLFW/glfw3.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <cstdio>
#include <vector>

struct PanelRunner::Window {
    GLFWwindow* handle = nullptr;
};

PanelRunner::PanelRunner(float width, float height, std::optional<std::filesystem::path> png, bool own_context)
    : png_(std::move(png)), own_context_(own_context), width_(width), height_(height) {
    // The backends set up further down need a current ImGui context, so this comes first. When
    // `own_context` is false, the caller must have made one current already.
    if (own_context_) headless::create_context(width, height);
    if (!png_) return;
    if (!glfwInit()) {
        failure_ = "no display to draw on (is an X server such as Xvfb running, and DISPLAY set?)";
        return;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* handle = glfwCreateWindow(static_cast<int>(width), static_cast<int>(height), "korvane-dev ui", nullptr,
                                          nullptr);
    if (!handle) {
        failure_ = "no OpenGL 3.3 window could be opened";
        // GLFW is shut down here because the destructor does so only when `window_` is set.
        glfwTerminate();
        return;
    }
    glfwMakeContextCurrent(handle);
    // The pointer comes from the replay, never from the window.
    ImGui_ImplGlfw_InitForOpenGL(handle, false);
    ImGui_ImplOpenGL3_Init("#version 330");
    window_ = std::make_unique<Window>(Window{handle});
}

PanelRunner::~PanelRunner() {
    if (window_) {
        // The teardown order matters: the renderer backend still needs the OpenGL context, both
        // backends need the ImGui context, and the window has to go before GLFW does.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        glfwDestroyWindow(window_->handle);
        glfwTerminate();
    }
    if (own_context_) ImGui::DestroyContext();
}

void PanelRunner::pointer(ImVec2 at, bool down) {
    pointer_ = at;
    down_ = down;
}

void PanelRunner::frame(const std::function<void()>& body, app::ui::Recorder& drawn) {
    // The recorder holds one frame at a time; items from an earlier frame are gone after this.
    drawn.items.clear();
    app::ui::set_recorder(&drawn);
    // Only the renderer backend starts a frame. The GLFW backend's own step is left out, so the
    // size, the time step and the pointer are set by hand below, and each frame lasts exactly 1/30
    // s.
    if (window_) ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width_, height_);
    io.DeltaTime = 1.0f / 30.0f;
    io.MousePos = pointer_;
    io.MouseDown[0] = down_;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    body();
    ImGui::End();
    ImGui::Render();
    // The recorder belongs to the caller, so the global pointer to it is dropped before returning.
    app::ui::set_recorder(nullptr);
}

void PanelRunner::drag(ImVec2 from, ImVec2 by, const std::function<void()>& body, app::ui::Recorder& drawn) {
    const ImVec2 to(from.x + by.x, from.y + by.y);
    // Four frames: hover at the start, press there, move while held, release at the end. Each step
    // gets its own frame because ImGui reads the pointer once per frame. From (10, 10) by (5, 0),
    // the press is at x 10 and the release at x 15.
    for (auto [at, down] : {std::pair{from, false}, {from, true}, {to, true}, {to, false}}) {
        pointer(at, down);
        frame(body, drawn);
    }
    // A fifth frame with the pointer far outside leaves nothing hovered, and `drawn` ends up
    // holding this frame's items.
    pointer(ImVec2(-1000, -1000), false);
    frame(body, drawn);
}

bool PanelRunner::write_png() {
    if (!window_ || !png_) return false;
    const int w = static_cast<int>(width_), h = static_cast<int>(height_);
    glViewport(0, 0, w, h);
    glClearColor(0.07f, 0.07f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
    // The buffers are never swapped, so the picture just drawn is still in the back buffer.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom to top.
    std::vector<std::uint8_t> rgba(rows.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    // With a height of 3, output row 0 is copied from row 2, row 1 from row 1, and row 2 from row
    // 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * stride), stride,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y * stride));
    if (!png_file::write_rgba(*png_, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), rgba)) {
        std::fprintf(stderr, "ui: cannot write %s\n", png_->c_str());
        return false;
    }
    return true;
}
