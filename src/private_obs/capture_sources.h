#pragma once
// Which windows are worth offering for window capture: not the desktop's own furniture.
#include <optional>
#include <string>

namespace capture_sources {

// With show_all, or for a window without an owning program name, offer it; otherwise hide the
// desktop's own windows (owner compared ignoring the case of ASCII letters).
bool is_user_window(bool show_all, const std::optional<std::string>& owner);

}  // namespace capture_sources
