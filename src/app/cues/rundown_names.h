#pragma once
// The names of rundowns and cues: older shows' rundown names shown in today's form, and the
// next free "Rundown n" and "Cue n".
#include "app/show/rundown.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

// "Run of show" → "Rundown 1"; "Show n" and "Cue list n" (n all digits) → "Rundown n"; any other
// name as it is. Rundown names are shown and compared in this form.
std::string rundown_display_name(std::string_view name);
// "Rundown 1" while no rundown shows that name; else the first free "Rundown n" from the count
// of rundowns + 1 on.
std::string next_rundown_name(const std::vector<Rundown>& rundowns);
// The first "Cue n", from the count of cues + 1 on, that no cue is named exactly.
std::string next_cue_name(const std::vector<Cue>& cues);

}  // namespace app
