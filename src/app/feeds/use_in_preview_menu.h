#pragma once
// The menu of a camera's "Use in Preview ▾" button: one line per offered shot, marked when it
// already uses the camera or is a box still waiting for one, and shut when its cue holds the
// camera in another place already. The button's host chooses the shots and acts on the pick.
#include "app/show/show_model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

using ShotPlace = std::pair<std::size_t, std::size_t>;  // layer, shot

struct PreviewMenuLine {
    std::string label;  // "{}{}": the shot's name and " · ✓ this camera" or " · ⚠ to connect"
    bool enabled = false;
    std::string hover;  // empty on a shot that already uses the camera
};

std::vector<PreviewMenuLine> use_in_preview_lines(const ShowModel& show, const std::vector<ShotPlace>& offered,
                                                  const std::string& camera_id, const std::string& camera_name);

// Draws the lines inside an open pop-up; a click leaves the line's place in `pick` and closes it.
void use_in_preview_menu(const ShowModel& show, const std::vector<ShotPlace>& offered, const std::string& camera_id,
                         const std::string& camera_name, std::optional<ShotPlace>& pick);

}  // namespace app
