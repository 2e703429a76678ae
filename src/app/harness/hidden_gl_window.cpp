/*
 * Opens an invisible OpenGL window for ImGui and turns the last rendered frame into a PNG file. An
 * ImGui context must be current before construction and until destruction, because the backends
 * attach to it. The handle is set only once everything has opened, so after a failure the other
 * methods do nothing, or return false.
 */
#include "app/harness/hidden_gl_window.h"

#include "graphics/png_file.h"
#include "platform/glfw_start.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

struct HiddenGlWindow::Handle {
    GLFWwindow* window = nullptr;
};

HiddenGlWindow::HiddenGlWindow(int width, int height) : width_(width), height_(height) {
    if (auto why = glfw_start::start()) {
        failure_ = "no display to draw on: " + *why + " (is an X server such as Xvfb running, and DISPLAY set?)";
        return;
    }
    // Hints count only for windows created after them. Version 3.3 core fits the "#version 330"
    // shaders asked for below.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(width, height, "korvane-dev", nullptr, nullptr);
    if (!window) {
        failure_ = "no OpenGL 3.3 window could be opened";
        // GLFW was started above and the destructor does nothing without a handle, so it is ended
        // here.
        glfwTerminate();
        return;
    }
    glfwMakeContextCurrent(window);
    // The pointer comes from the replay, never from the window.
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330");
    handle_ = std::make_unique<Handle>(Handle{window});
}

HiddenGlWindow::~HiddenGlWindow() {
    if (!handle_) return;
    // Taken down in reverse: the renderer frees its OpenGL objects while the window's context
    // still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    glfwDestroyWindow(handle_->window);
    glfwTerminate();
}

void HiddenGlWindow::new_frame() {
    if (handle_) ImGui_ImplOpenGL3_NewFrame();
}

void HiddenGlWindow::refresh_font_texture() {
    if (!handle_) return;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

bool HiddenGlWindow::write_png(const std::filesystem::path& file) {
    // Draw data is there only after ImGui::Render, so at least one frame must have run.
    if (!handle_ || !ImGui::GetDrawData()) return false;
    const int w = width_, h = height_;
    glViewport(0, 0, w, h);
    glClearColor(0.07f, 0.07f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
    // Buffers are not swapped here, so the picture just drawn is still in the back buffer.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom to top.
    std::vector<std::uint8_t> rgba(rows.size());
    // Rows are copied in reverse order: with h = 3, output row 0 comes from row 2 and output row 2
    // from row 0.
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * stride), stride,
                    rgba.begin() + static_cast<std::ptrdiff_t>(y * stride));
    if (!png_file::write_rgba(file, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), rgba)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}
