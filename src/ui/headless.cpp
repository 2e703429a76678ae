#include "ui/headless.h"

#include "ui/fonts.h"
#include "ui/theme.h"

#include <imgui.h>

namespace headless {

void create_context(float width, float height) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(width, height);
    fonts::install_font_definitions();
    // The atlas must be built before the first frame; nothing uploads it.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    theme::apply_dark_theme();
}

}  // namespace headless
