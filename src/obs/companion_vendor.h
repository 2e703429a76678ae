#pragma once
// The companion plugin answers obs-websocket vendor requests under this vendor name.
#include <string_view>

namespace obs {

inline constexpr std::string_view plugin_vendor = "korvane";

}  // namespace obs
