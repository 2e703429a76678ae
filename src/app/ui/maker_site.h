#pragma once
// The maker's web site, which the Help menu and the Check for Updates window point to.
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The maker's web site as set (or the shipped one), without a trailing slash; and as the menu
// shows it, "korvane.app" for "https://korvane.app".
std::string maker_web_site(const std::optional<std::string>& setting);
std::string shown_address(std::string_view site);

}  // namespace app
