#pragma once
// OBS's video settings (canvas size, scaled output size, frame rate): reading them, and changing
// them while keeping the handle's canvas size equal to what OBS really took.
#include "obs/ui_event.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace obs {

// GetVideoSettings' six values; none when any is missing or not a whole number within 32 bits.
std::optional<ui_event::VideoSettings> read_video_settings(const nlohmann::json& reply);

// SetVideoSettings' request data for the six values.
nlohmann::json video_settings_request(const ui_event::VideoSettings& wanted);

// Whether OBS reports every one of the six values that were asked for.
bool video_settings_match(const ui_event::VideoSettings& wanted, const ui_event::VideoSettings& read);

// The switch's failure when OBS accepted the change but kept another format.
std::string video_kept_text(std::uint32_t output_width, std::uint32_t output_height);

}  // namespace obs
