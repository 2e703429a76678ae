#pragma once
// OBS's audio monitoring device: the choice is kept in OBS's profile and handed to the companion
// plugin, which switches OBS to it and answers with the devices it can offer.
#include "obs/ui_event.h"

#include <nlohmann/json.hpp>

namespace obs {

// The plugin's "monitoring_device" answer: every element of "devices" with a text "name" and
// "id", in order; the current device only when "current_name" and "current_id" are both texts
// (else both are empty).
ui_event::MonitoringDevices read_monitoring_devices(const nlohmann::json& reply);

}  // namespace obs
