#pragma once
// How a shot's OBS inputs are named. Korvane finds a shot's inputs again by these names:
// "shot-" and the short id (the first 8 of the 32 lowercase hexadecimal digits of the ShotId),
// then the input's suffix and " — " with the trimmed shot name where it carries one.
#include "show_records/live/shot_id.h"

#include <span>
#include <string>
#include <string_view>

namespace shot {

// The first 8 hexadecimal digits of the id, leading zeros kept.
std::string short_id(const app::ShotId& id);

// "shot-0a1b2c3d — Stage cam", or "shot-0a1b2c3d" for a blank name.
std::string input_name(const app::ShotId& id, std::string_view name);
// "shot-0a1b2c3d-bg — Stage cam", or "shot-0a1b2c3d-bg" for a blank name.
std::string background_input_name(const app::ShotId& id, std::string_view name);
// "shot-0a1b2c3d · 9:16": the shot's copy in the portrait picture (never carries the name).
std::string portrait_input_name(const app::ShotId& id);

// A fresh random id whose short id differs from every id in `taken`: OBS names carry only the
// short id, so two shots sharing one would fight over one input.
app::ShotId fresh_id(std::span<const app::ShotId> taken);

}  // namespace shot
