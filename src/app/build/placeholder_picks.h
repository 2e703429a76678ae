#pragma once
// What Properties asked for a box that waits for its content, and "✏" on its header: a camera or
// a guest put into the box, or a new draft that takes the shot's place.
#include "app/build/build_area.h"
#include "app/ui/properties_panel.h"

namespace app {

class GuestPort;

// Puts the chosen camera or guest into the selected box; answers whether the device lists are to
// be asked of OBS (once per selected shot).
bool carry_out_placeholder_picks(ShowModel& show, GuestPort& guests, BuildArea& area,
                                 const ui::PropertiesRequests& requests);
// A new draft on the selected shot's row with its place, size and opacity; it replaces the shot
// once created.
void draft_replacing_selected_shot(ShowModel& show);

}  // namespace app
