#pragma once
// How long a lower third stays up after it is staged or taken: "Keep on screen", or a time after
// which it hides itself. The last time set is remembered, so turning "Keep on screen" off again
// brings it back.
#include <string>

namespace app::ui {

// `secs` 0 or less keeps it on screen; `id_source` keeps the remembered time of one control
// apart from another's ("shot", "draft").
void lower_third_seconds_ui(float& secs, const std::string& id_source);
// What turning "Keep on screen" off gives: the remembered time, else the time itself, else 3.
float seconds_after_keep(float remembered, float secs);

}  // namespace app::ui
