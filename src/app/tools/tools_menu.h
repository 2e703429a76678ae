#pragma once
// The menu bar's "Tools" menu: rehearsing with the on-air rules, and the whole-show tools that
// come with their own subsystems.
#include <string>

namespace app {

// What the menu asks of the frame this frame.
struct ToolsRequests {
    bool rehearse_toggled = false;
    bool refresh_library = false;
    bool level_sound = false;
};

// The menu's body; `rehearsing` is the App's flag as it stands.
void tools_menu_body(bool rehearsing, ToolsRequests& requests);

// The status line after the rehearse flag was flipped: `now_on` its new state, `live` OBS streams
// or records, `camera_held` a camera move waits behind a Preview placeholder.
std::string rehearse_toggled_text(bool now_on, bool live, bool camera_held);

}  // namespace app
