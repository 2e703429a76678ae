#pragma once
// A hidden GLFW window with the ImGui OpenGL renderer on the current context: frames drawn
// without a screen (an X display such as Xvfb is enough) can be read back into a PNG file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class HiddenGlWindow {
public:
    // Opens the window of this size; failure() says why when it could not.
    HiddenGlWindow(int width, int height);
    ~HiddenGlWindow();
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

    const std::optional<std::string>& failure() const { return failure_; }
    // Before each ImGui::NewFrame: the renderer's own upkeep (the font texture).
    void new_frame();
    // After the font set was built anew between frames: its texture made again.
    void refresh_font_texture();
    // Renders the last frame's draw data into a PNG file; false with a message on standard error.
    bool write_png(const std::filesystem::path& file);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::optional<std::string> failure_;
    int width_, height_;
};
