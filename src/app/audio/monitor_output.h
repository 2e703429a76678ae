#pragma once
// The monitor output row at the foot of the Audio Out tab: which device everything the operator
// monitors through goes to, whether OBS uses it, and the devices OBS lists to choose from.
#include "obs/ui_event.h"

#include <imgui.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct MonitorOutputStatus {
    std::string icon;
    std::string text;
    ImVec4 colour;
};

// The row's status from the chosen device, the devices OBS lists, the one it reports using and
// when a choice was last sent to it.
MonitorOutputStatus monitor_output_status(const std::optional<std::string>& chosen,
                                          const std::vector<obs::ui_event::MonitoringDevice>& devices,
                                          const std::optional<std::string>& reported,
                                          std::optional<std::chrono::steady_clock::time_point> applied_at,
                                          std::chrono::steady_clock::time_point now);

struct MonitorRowFacts {
    MonitorOutputStatus status;
    std::vector<obs::ui_event::MonitoringDevice> devices;
    std::optional<std::string> chosen;
    bool obs_answered = false;  // OBS is connected and its plugin reported the list, even an empty one
};

// What the operator did in the row: opened the list (the caller asks OBS for its devices), or
// chose "Whatever OBS is set to" (`follow_obs`) or a device by its place in the list.
struct MonitorRowAnswer {
    bool opened = false;
    bool follow_obs = false;
    std::optional<std::size_t> device;
};

namespace ui {
MonitorRowAnswer monitor_output_row(const MonitorRowFacts& facts);
}

}  // namespace app
