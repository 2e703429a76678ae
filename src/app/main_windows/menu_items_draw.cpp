/*
 * Walks a menu list in order, giving each entry one widget, and keeps no state between calls;
 * acting on the returned MenuAction is left to the caller.
 */
#include "app/main_windows/menu_items.h"

#include "app/ui/widgets.h"

#include <imgui.h>

namespace app {

std::optional<MenuAction> draw_menu_items(const std::vector<MenuItem>& items) {
    std::optional<MenuAction> clicked;
    for (const auto& item : items) {
        if (item.action == MenuAction::None) {
            if (item.label.empty()) ImGui::Separator();
            else ui::text(item.label);
            continue;
        }
        // An empty text becomes nullptr below.
        const std::string& hover = item.enabled ? item.hover : item.disabled_hover;
        if (ui::button(item.label, item.enabled, hover.empty() ? nullptr : hover.c_str())) clicked = item.action;
    }
    return clicked;
}

}  // namespace app
