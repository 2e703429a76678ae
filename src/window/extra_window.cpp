#include "window/extra_window.h"

#include "window/x_errors.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>

namespace window_shell {

namespace {

class GlfwExtraWindow final : public ExtraWindow {
public:
    GlfwExtraWindow(GLFWwindow* main, GLFWwindow* window, ImGuiContext* context)
        : main_(main), window_(window), context_(context) {}

    ~GlfwExtraWindow() override {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        GLFWwindow* previous_gl = glfwGetCurrentContext();
        // A window the display took away has no drawable to make current: the renderer's objects
        // are shared with the main window's context, which deletes them as well.
        if (!x_errors::window_gone(window_)) glfwMakeContextCurrent(window_);
        ImGui::SetCurrentContext(context_);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        // The atlas belongs to the main context and stays.
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous);
        glfwMakeContextCurrent(previous_gl);
        glfwDestroyWindow(window_);
    }

    void begin_frame() override {
        // Making a window (this one, or a hidden one for a picture) put Xlib's fatal handler back.
        x_errors::install();
        previous_ = ImGui::GetCurrentContext();
        atlas_locked_ = ImGui::GetIO().Fonts->Locked;
        // What the main context uploaded so far reaches the shared textures before they're drawn here.
        glFlush();
        glfwMakeContextCurrent(window_);
        ImGui::SetCurrentContext(context_);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        // A window the display took away answers its size with whatever was on the stack: this
        // last frame of it draws nothing.
        if (x_errors::window_gone(window_)) {
            ImGuiIO& io = ImGui::GetIO();
            io.DisplaySize = ImVec2(0, 0);
            io.DisplayFramebufferScale = ImVec2(1, 1);
        }
        ImGui::NewFrame();
    }

    void end_frame() override {
        ImGui::Render();
        if (!x_errors::window_gone(window_)) draw();
        ImGui::SetCurrentContext(previous_);
        // Ending this context's frame unlocked the shared atlas in the middle of the main frame.
        ImGui::GetIO().Fonts->Locked = atlas_locked_;
        glfwMakeContextCurrent(main_);
    }

    // A window the display took away (a window manager may destroy one) counts as closed.
    bool close_requested() const override {
        return glfwWindowShouldClose(window_) != 0 || x_errors::window_gone(window_);
    }

    void set_floating(bool floating) override {
        if (floating == floating_) return;
        floating_ = floating;
        glfwSetWindowAttrib(window_, GLFW_FLOATING, floating ? GLFW_TRUE : GLFW_FALSE);
    }
    void set_position(float x, float y) override {
        glfwSetWindowPos(window_, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    void set_content_size(float width, float height) override {
        glfwSetWindowSize(window_, std::max(1, static_cast<int>(std::lround(width))),
                          std::max(1, static_cast<int>(std::lround(height))));
    }
    // Once the display has taken the window away, where it last was.
    std::pair<float, float> position() const override {
        int x = 0, y = 0;
        glfwGetWindowPos(window_, &x, &y);
        if (!x_errors::window_gone(window_)) last_position_ = {static_cast<float>(x), static_cast<float>(y)};
        return last_position_;
    }
    std::pair<float, float> content_size() const override {
        int width = 0, height = 0;
        glfwGetWindowSize(window_, &width, &height);
        if (!x_errors::window_gone(window_)) last_size_ = {static_cast<float>(width), static_cast<float>(height)};
        return last_size_;
    }

    bool floating_ = false;
    ImGuiContext* context_for_callbacks() const { return context_; }

private:
    void draw() {
        if (!shown_) {
            // Shown once its first frame is drawn, where and as big as it was told to be.
            glfwShowWindow(window_);
            shown_ = true;
        }
        int width = 0, height = 0;
        glfwGetFramebufferSize(window_, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.07f, 0.07f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window_);
    }

    GLFWwindow* main_;
    GLFWwindow* window_;
    ImGuiContext* context_;
    ImGuiContext* previous_ = nullptr;
    bool atlas_locked_ = false;
    bool shown_ = false;
    mutable std::pair<float, float> last_position_{0, 0}, last_size_{0, 0};
};

// Input of a monitor window goes to its own GUI context: the toolkit's GLFW callbacks act on
// whichever context is current.
template <class Forward>
void in_window_context(GLFWwindow* window, Forward forward) {
    auto* owner = static_cast<GlfwExtraWindow*>(glfwGetWindowUserPointer(window));
    if (!owner) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(owner->context_for_callbacks());
    forward();
    ImGui::SetCurrentContext(previous);
}

void install_callbacks(GLFWwindow* window) {
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
        in_window_context(w, [&] { ImGui_ImplGlfw_MouseButtonCallback(w, button, action, mods); });
    });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double x, double y) {
        in_window_context(w, [&] { ImGui_ImplGlfw_ScrollCallback(w, x, y); });
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
        in_window_context(w, [&] { ImGui_ImplGlfw_KeyCallback(w, key, scancode, action, mods); });
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int c) {
        in_window_context(w, [&] { ImGui_ImplGlfw_CharCallback(w, c); });
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        in_window_context(w, [&] { ImGui_ImplGlfw_WindowFocusCallback(w, focused); });
    });
    glfwSetCursorEnterCallback(window, [](GLFWwindow* w, int entered) {
        in_window_context(w, [&] { ImGui_ImplGlfw_CursorEnterCallback(w, entered); });
    });
}

}  // namespace

std::unique_ptr<ExtraWindow> make_extra_window(GLFWwindow* main, const std::string& title, float width, float height,
                                               bool floating) {
    ImGuiContext* main_context = ImGui::GetCurrentContext();
    if (!main || !main_context) return nullptr;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const ImGuiStyle style = ImGui::GetStyle();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_FLOATING, floating ? GLFW_TRUE : GLFW_FALSE);
    // The operator goes on working in the main window.
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(std::max(1, static_cast<int>(std::lround(width))),
                                          std::max(1, static_cast<int>(std::lround(height))), title.c_str(), nullptr,
                                          main);
    x_errors::install();
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    glfwWindowHint(GLFW_FLOATING, GLFW_FALSE);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_TRUE);
    if (!window) return nullptr;

    glfwMakeContextCurrent(window);
    // Each monitor window is drawn within the main frame: none may wait for the screen.
    glfwSwapInterval(0);
    ImGuiContext* context = ImGui::CreateContext(atlas);
    ImGui::SetCurrentContext(context);
    ImGui::GetStyle() = style;
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330");
    // The renderer would make a font texture of its own and delete it, and the atlas's, when the
    // window closes: it draws with the main window's (the contexts share textures) instead.
    const ImTextureID shared_font_texture = atlas->TexID;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    atlas->SetTexID(shared_font_texture);

    auto made = std::make_unique<GlfwExtraWindow>(main, window, context);
    made->floating_ = floating;
    glfwSetWindowUserPointer(window, made.get());
    install_callbacks(window);
    ImGui::SetCurrentContext(main_context);
    glfwMakeContextCurrent(main);
    return made;
}

}  // namespace window_shell
