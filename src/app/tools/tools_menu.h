#pragma once
// The menu bar's "Tools" menu: rehearsing with the on-air rules, clearing every layer to
// standby, levelling the show's sound, pushing every shot's settings to OBS again, re-reading the
// media folder and the Stream Deck. Items that act on the show only raise a request: the frame
// carries them out once the top bar is drawn.
#include <cstddef>
#include <string>

namespace app {

// What the menu shows, as the App stands this frame.
struct ToolsMenuFacts {
    bool rehearsing = false;
    bool obs_connected = false;
    std::size_t layers_live = 0;  // Program's layer slots that hold a shot
    std::size_t drifted = 0;      // shots recorded as out of step with OBS
    bool deck_connected = false;
};

// What the menu asks of the frame this frame.
struct ToolsRequests {
    bool rehearse_toggled = false;
    bool clear_to_standby = false;
    bool level_sound = false;
    bool resync_all = false;
    bool refresh_library = false;
    bool deck_keys_window = false;
    bool deck_connect = false;
    bool deck_disconnect = false;
};

// The menu's body; every item closes the menu when used.
void tools_menu_body(const ToolsMenuFacts& facts, ToolsRequests& requests);

// The two items whose labels carry a count, without it when the count is 0.
std::string clear_to_standby_label(std::size_t layers_live);
std::string resync_all_label(std::size_t drifted);

// The status line after the rehearse flag was flipped: `now_on` its new state, `live` OBS streams
// or records, `camera_held` a camera move waits behind a Preview placeholder.
std::string rehearse_toggled_text(bool now_on, bool live, bool camera_held);

}  // namespace app
