#include "private_obs/capture_sources.h"

#include <string_view>

namespace capture_sources {
namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

bool is_user_window(bool show_all, const std::optional<std::string>& owner) {
    if (show_all || !owner) return true;
    // macOS's system windows, then the shells and panels of the common Linux desktops.
    static constexpr std::string_view system_owners[] = {
        "Control Center", "Dock", "Notification Center", "Window Server", "Spotlight", "loginwindow",
        "TextInputSwitcher", "gnome-shell", "plasmashell", "xfce4-panel", "xfdesktop", "mate-panel", "lxpanel"};
    for (auto name : system_owners)
        if (same_ignoring_ascii_case(*owner, name)) return false;
    return true;
}

}  // namespace capture_sources
