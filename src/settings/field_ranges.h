#pragma once
// The settings fields whose numbers have a range of their own: a value typed in far beyond it
// (a volume of 1e39 dB) reads as the nearest end. The reader gives every other number no field
// can mean its field's default (json/unusable_numbers.h).
#include "settings/app_settings.h"

namespace settings {

// The media viewer's listening volume runs from silence to a gain of 1.5.
inline constexpr float viewer_volume_min_db = -60.0f;
inline constexpr float viewer_volume_max_db = 3.5218251811136247f;  // 20·log10 1.5

void clamp_ranged_fields(AppSettings& settings);

}  // namespace settings
