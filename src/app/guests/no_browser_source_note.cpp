#include "app/guests/no_browser_source_note.h"

namespace app {

std::string no_browser_source_note_hover(bool room_made) {
    std::string hover = "The room's two director pages run hidden in OBS as web pages, which need OBS's browser plugin; "
                        "Debian's obs-studio package, which Korvane runs on Linux, comes without it.";
    // Open is there only once the room is.
    if (room_made) hover += " The pages can run in windows of their own instead (Open).";
    return hover;
}

}  // namespace app
