#pragma once
// What the Guests tab says under its page row when this OBS has no browser source.
#include <string>

namespace app {

// The note's hover text; `room_made`: the room exists, so its pages' Open buttons are there.
std::string no_browser_source_note_hover(bool room_made);

}  // namespace app
