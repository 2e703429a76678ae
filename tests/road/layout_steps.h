#pragma once
// The start of the roads that fill a layout: connected, a new empty show in Build with its Full
// screen layout, whose Main box asks for its kind.
#include "road_steps.h"

namespace road {

// Call under ASSERT_NO_FATAL_FAILURE: a failed step ends the road.
inline void full_screen_layout(Road& road) {
    auto& w = road.window();
    connect(road);
    ROAD_STEP(road, "an empty show", w.click(item("An empty show", "Start")), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "full screen layout", w.click(of_kind("Full screen", "tile", "Build")), w.last_error());
}

}  // namespace road
