/*
 * Queues position and size rules for the next window and then begins it; ImGui applies them at
 * Begin, so they must come first.
 */
#include "app/ui/window_frame.h"

#include "app/ui/widgets.h"

#include <limits>

namespace app {

bool begin_centred_window(const std::string& title, bool& open, float width, bool resizable, float max_height,
                          float height) {
    ui::note_window(ui::visible_label(title));
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The half-and-half pivot puts the window's middle on that point, and only on appearing, so it
    // can be dragged afterwards.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (resizable) {
        ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Appearing);
        if (max_height > 0)
            ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(std::numeric_limits<float>::max(), max_height));
    } else {
        // Equal least and greatest widths pin the width, while auto-resize below fits the height.
        ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, std::numeric_limits<float>::max()));
    }
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (!resizable) flags |= ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize;
    return ImGui::Begin(title.c_str(), &open, flags);
}

}  // namespace app
