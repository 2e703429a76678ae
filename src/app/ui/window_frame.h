#pragma once
// The frame of the main window's floating windows: centred on the screen, not collapsible,
// with a close button; what was drawn is recorded as a window.
#include <imgui.h>

#include <string>

namespace app {

// Begins the window; `open` turns false when its close button is used. Pair with ImGui::End().
// A resizable window opens `height` tall when given (else as tall as its content).
bool begin_centred_window(const std::string& title, bool& open, float width, bool resizable,
                          float max_height = 0, float height = 0);

}  // namespace app
