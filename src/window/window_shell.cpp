#include "window_shell.h"

#include "platform/glfw_start.h"
#include "platform/instance_lock.h"
#include "window/extra_window.h"
#include "window/x_errors.h"

#include "base/frame_wake.h"
#include "diagnostics/log.h"
#include "diagnostics/panic.h"
#include "ui/fonts.h"
#include "ui/input_order.h"
#include "ui/theme.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <stb_image.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

extern const unsigned char app_icon_png[];
extern const std::size_t app_icon_png_size;

namespace window_shell {

void MouseButtonQueue::push(int button, bool down, double at, std::uint64_t order, std::optional<Place> place) {
    if (button < 0 || button >= buttons) return;
    changes_.push_back({button, down, at, order, place});
}

std::optional<std::uint64_t> MouseButtonQueue::first_order() const {
    if (changes_.empty()) return std::nullopt;
    return changes_.front().order;
}

bool MouseButtonQueue::feed(ImGuiIO& io, double frame_time, std::uint64_t before) {
    // The first waiting change of each button; the rest wait for the next frames.
    std::array<bool, buttons> taken{};
    for (auto it = changes_.begin(); it != changes_.end() && it->order < before;) {
        if (taken[it->button]) {
            ++it;
            continue;
        }
        taken[it->button] = true;
        const int b = it->button;
        if (it->down && !down_[b]) {
            // The toolkit calls a press a repeat when it comes within its double-click time of
            // the last: the last press is dated back by the operator's own gap between the two.
            io.MouseClickedTime[b] = frame_time - (it->at - last_press_[b]);
            last_press_[b] = it->at;
        }
        down_[b] = it->down;
        if (it->place) io.MousePos = ImVec2(it->place->x, it->place->y);
        it = changes_.erase(it);
    }
    for (int b = 0; b < buttons; ++b) io.MouseDown[b] = down_[b];
    return pending();
}

bool feed_in_order(MouseButtonQueue& clicks, KeyEventQueue& keys, ImGuiIO& io, double frame_time) {
    const auto first_key = keys.first_order().value_or(KeyEventQueue::no_limit);
    const auto first_click = clicks.first_order().value_or(MouseButtonQueue::no_limit);
    clicks.feed(io, frame_time, first_key);
    keys.feed(io, first_click);
    return clicks.pending() || keys.pending();
}

namespace {

// Asks the window manager for the dark variant of its decorations.
void prefer_dark_decorations(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    Window handle = glfwGetX11Window(window);
    if (!display || !handle) return;
    Atom variant = XInternAtom(display, "_GTK_THEME_VARIANT", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const char dark[] = "dark";
    XChangeProperty(display, handle, variant, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(dark), 4);
    XFlush(display);
}


class GlfwHost final : public WindowHost {
public:
    explicit GlfwHost(GLFWwindow* window) : window_(window) {}
    void set_title(const std::string& title) override { glfwSetWindowTitle(window_, title.c_str()); }
    void request_close() override { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
    bool focused() const override { return glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0; }
    void take_focus() override { glfwFocusWindow(window_); }
    std::pair<int, int> screen_position() const override {
        int x = 0, y = 0;
        glfwGetWindowPos(window_, &x, &y);
        return {x, y};
    }
    std::unique_ptr<ExtraWindow> open_window(const std::string& title, float width, float height,
                                             bool floating) override {
        return make_extra_window(window_, title, width, height, floating);
    }

private:
    GLFWwindow* window_;
};

std::atomic<bool> stop_signal_received{false};

// The window's clicks, keys and typed characters, queued for the frames (one window per run).
MouseButtonQueue clicks;
KeyEventQueue keys;
// Each click, key and character's place in the order they came in.
std::uint64_t input_order = 0;

// Paths dropped onto the window, handed to the application after the events are read.
std::vector<std::string> dropped_files;

void queue_drop(GLFWwindow*, int count, const char** paths) {
    for (int i = 0; i < count; ++i)
        if (paths[i]) dropped_files.emplace_back(paths[i]);
}

// Where the window system last said the pointer was, in the order of its events: asking the X
// server at the frame would give where the pointer is by then.
std::optional<MouseButtonQueue::Place> pointer_place;

void note_pointer(GLFWwindow*, double x, double y) {
    pointer_place = MouseButtonQueue::Place{static_cast<float>(x), static_cast<float>(y)};
}

void queue_click(GLFWwindow* window, int button, int action, int mods) {
    ImGui_ImplGlfw_MouseButtonCallback(window, button, action, mods);
    if (action == GLFW_PRESS || action == GLFW_RELEASE)
        clicks.push(button, action == GLFW_PRESS, glfwGetTime(), ++input_order, pointer_place);
}

// Ctrl+Q was pressed since the loop last looked: it asks to close the way the close button does.
bool quit_key_pressed = false;

void queue_key(GLFWwindow*, int key, int, int action, int mods) {
    // Held keys repeat inside the toolkit, from the state it is handed.
    if (action == GLFW_PRESS || action == GLFW_RELEASE) keys.key(key, action == GLFW_PRESS, ++input_order);
    // Seen as it is pressed: a quick tap is over before the loop could read the key's state.
    if (action == GLFW_PRESS && key == GLFW_KEY_Q && (mods & GLFW_MOD_CONTROL)) quit_key_pressed = true;
}

void queue_character(GLFWwindow*, unsigned int codepoint) { keys.character(codepoint, ++input_order); }

void route_stop_signals_to_close() {
    struct sigaction action {};
    // Only the flag is touched here; the loop wakes at least twice a second and looks at it.
    action.sa_handler = [](int) { stop_signal_received = true; };
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

// Another start of Korvane for this user handed over to this one.
void come_forward(GLFWwindow* window) {
    if (glfwGetWindowAttrib(window, GLFW_ICONIFIED)) glfwRestoreWindow(window);
    glfwShowWindow(window);
    glfwFocusWindow(window);
    diagnostics::log("window: another start of Korvane brought this window to the front");
}

}  // namespace

Icon decode_app_icon() {
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(app_icon_png, static_cast<int>(app_icon_png_size),
                                                  &width, &height, &channels, 4);
    if (!pixels) diagnostics::panic("bundled app icon PNG must decode");
    Icon icon{width, height, std::vector<std::uint8_t>(pixels, pixels + width * height * 4)};
    stbi_image_free(pixels);
    return icon;
}

int run(const Options& options, const Creator& creator) {
    glfwSetErrorCallback([](int code, const char* text) {
        diagnostics::log(std::string("window: GLFW error: ") + (text ? text : "?"));
        std::fprintf(stderr, "GLFW error %d: %s\n", code, text ? text : "?");
    });
    if (auto why = glfw_start::start()) {
        std::fprintf(stderr, "Korvane: the window system could not be started: %s\n", why->c_str());
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, std::string(window_options::app_name).c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, std::string(window_options::app_name).c_str());
    int width = static_cast<int>(std::lround(std::max(options.inner_size.width, options.minimum_size.width)));
    int height = static_cast<int>(std::lround(std::max(options.inner_size.height, options.minimum_size.height)));
    GLFWwindow* window = glfwCreateWindow(width, height, std::string(window_options::title).c_str(),
                                          nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "Korvane: the main window could not be created\n");
        glfwTerminate();
        return 1;
    }
    glfwSetWindowSizeLimits(window, static_cast<int>(options.minimum_size.width),
                            static_cast<int>(options.minimum_size.height), GLFW_DONT_CARE, GLFW_DONT_CARE);
    if (!options.icon.rgba.empty()) {
        GLFWimage image{options.icon.width, options.icon.height,
                        const_cast<unsigned char*>(options.icon.rgba.data())};
        glfwSetWindowIcon(window, 1, &image);
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    frame_wake::set(glfwPostEmptyEvent);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    glfwSetMouseButtonCallback(window, queue_click);
    glfwSetCursorPosCallback(window, note_pointer);
    glfwSetKeyCallback(window, queue_key);
    glfwSetCharCallback(window, queue_character);
    glfwSetDropCallback(window, queue_drop);
    ImGui_ImplOpenGL3_Init("#version 330");

    // The creator's order matters: fonts, the dark palette, then the text sizes on that style.
    fonts::install_font_definitions();
    theme::apply_dark_theme();
    prefer_dark_decorations(window);
    std::unique_ptr<ShellApp> app = creator();
    GlfwHost host(window);
    app->set_host(&host);
    // SIGTERM, SIGINT and SIGHUP ask the window to close, the way its close button does, so an
    // unsaved show is not lost to a stop from outside.
    route_stop_signals_to_close();
    x_errors::on_connection_lost([shell = app.get()] { shell->on_display_lost(); });

    bool closed = false;
    while (!closed) {
        // An X error is logged and lived through; GLFW puts Xlib's fatal handler back now and then.
        x_errors::install();
        auto repaint = app->repaint_after();
        // The next click of a double-click, or the next key typed, goes in at once.
        if (clicks.pending() || keys.pending()) glfwPollEvents();
        else if (repaint) glfwWaitEventsTimeout(std::chrono::duration<double>(*repaint).count());
        else glfwWaitEventsTimeout(0.5);  // still wakes now and then for background results
        if (!dropped_files.empty()) app->on_files_dropped(std::exchange(dropped_files, {}));

        if (instance_lock::take_front_request()) come_forward(window);
        if (std::exchange(quit_key_pressed, false)) glfwSetWindowShouldClose(window, GLFW_TRUE);
        if (stop_signal_received.exchange(false)) glfwSetWindowShouldClose(window, GLFW_TRUE);
        if (glfwWindowShouldClose(window)) {
            if (app->on_close_requested()) closed = true;
            else glfwSetWindowShouldClose(window, GLFW_FALSE);
        }

        // A font set built anew between frames (the Text tab's preview face) gets a new texture.
        if (fonts::apply_queued_preview_face()) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        feed_in_order(clicks, keys, ImGui::GetIO(), ImGui::GetTime() + ImGui::GetIO().DeltaTime);
        ImGui::NewFrame();
        app->update();
        ImGui::Render();
        int fb_width = 0, fb_height = 0;
        glfwGetFramebufferSize(window, &fb_width, &fb_height);
        glViewport(0, 0, fb_width, fb_height);
        ImVec4 clear = app->clear_color();
        glClearColor(clear.x, clear.y, clear.z, clear.w);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);
        app->frame_shown();
    }
    x_errors::on_connection_lost({});
    frame_wake::set(nullptr);
    app->on_exit();
    app.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

}  // namespace window_shell
