// The Guests tab's issue rows.
#include "app/guests/issue_row.h"

#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

void issue_row(const std::string& title, const std::string& explanation, const std::function<void()>& actions) {
    const ImVec4 issue_amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1.0f);
    ImGui::PushTextWrapPos(0.0f);
    ui::text(title, issue_amber, fonts::TextStyle::Body, explanation.c_str());
    ImGui::PopTextWrapPos();
    // Calling an empty std::function throws, so a row without actions stops at its title. SameLine
    // keeps the first action on the title's line.
    if (actions) {
        ImGui::SameLine();
        actions();
    }
}

}  // namespace app
