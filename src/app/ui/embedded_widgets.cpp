/*
 * Draws small controls for a host panel with the app's own widgets and hands the result straight
 * back, keeping no state between frames. The two choosers write into the caller's value and return
 * true only when a click moved it to a different one.
 */
#include "app/ui/embedded_widgets.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

bool layout_family_chooser(std::uint8_t& family) {
    text("CHOOSE A LAYOUT", ImVec4(127 / 255.0f, 132 / 255.0f, 156 / 255.0f, 1), fonts::TextStyle::Small);
    bool changed = false;
    const char* labels[] = {"General", "TTRPG", "Mine"};
    for (std::uint8_t i = 0; i < 3; ++i) {
        ImGui::SameLine();
        // A click on the tab that is already chosen is not a change, so the host isn't told to
        // switch to what it already shows.
        if (selectable(fmt::format("{}##layout_set", labels[i]), std::nullopt, family == i,
                       "The layouts for this kind of show") &&
            family != i) {
            family = i;
            changed = true;
        }
    }
    return changed;
}

bool build_rundown_button() { return button("🔨 Build the rundown"); }

std::string unsupported_port_text(const std::string& port) { return fmt::format("{} (unsupported)", port); }

void unsupported_port_label(const std::string& port, bool usable) {
    ImGui::BeginDisabled(!usable);
    selectable(unsupported_port_text(port));
    ImGui::EndDisabled();
}

bool orientation_row(std::uint8_t& orientation, bool enabled) {
    // The value on entry decides the answer: pressing "Portrait" while the value is already 0
    // returns false. Testing `enabled` again beside each choice keeps the value even if a greyed
    // choice were to report a press.
    const std::uint8_t was = orientation;
    ImGui::BeginGroup();
    ImGui::BeginDisabled(!enabled);
    label("Orientation:");
    ImGui::SameLine();
    if (choice("Portrait", orientation == 0) && enabled) orientation = 0;
    ImGui::SameLine();
    if (choice("Landscape", orientation == 1) && enabled) orientation = 1;
    ImGui::EndDisabled();
    ImGui::EndGroup();
    return orientation != was;
}

}  // namespace app::ui
