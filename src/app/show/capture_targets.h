#pragma once
// What OBS tells about the windows and displays a screen capture can show, applied to the show's
// screen-capture shots: the window picked in OBS's own dialog, and windows found again by title
// after OBS lost them (a window's identity changes when its program restarts).
#include "app/show/show_model.h"
#include "obs/ui_event.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace app {

// The screen-capture shot of `input` takes `window` as its target and goes to window mode; when
// that changed anything, its sources are sent to OBS again. Whether it changed anything.
bool take_capture_target(ShowModel& model, const std::string& input, const nlohmann::json& window);

// Every window-mode shot with a target takes the title of the window that has it; every one
// without a target takes the window whose trimmed name alone equals its trimmed title, and is
// sent to OBS again. The shots that found their window again, by name, with the window's title.
std::vector<std::pair<std::string, std::string>> take_capture_windows(ShowModel& model, const std::vector<obs::DeviceEntry>& windows);

}  // namespace app
