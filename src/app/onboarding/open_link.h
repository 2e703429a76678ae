#pragma once
// Opening a web page in the desktop's browser: https links only, handed to xdg-open as one
// argument (no shell), not waited for.
#include <string_view>

namespace app {

// False when the link isn't an https link or xdg-open couldn't be started.
bool open_https_link(std::string_view url);

}  // namespace app
