#pragma once
// What the companion plugin reads of OBS's own configuration for Korvane, read only: the
// renderer OBS starts with and whether OBS's NDI main and preview outputs are on. Reported as
// CompanionConfig; a field the plugin did not answer stays unknown.
#include "obs/obs_handle.h"

#include <nlohmann/json.hpp>

namespace obs {

// Nothing when not connected.
void read_companion_config(ObsHandle& obs);

// The answers of "renderer" and "ndi_outputs" (each none when not delivered) as the event.
ui_event::CompanionConfig companion_config_of(const std::optional<nlohmann::json>& renderer,
                                              const std::optional<nlohmann::json>& ndi_outputs);

}  // namespace obs
