#pragma once
// The Preflight Video tab's grid: "Canvas:", "Output:" and "FPS:", each a combo box of its own,
// and the "Custom…" fields, each held to its range.
#include "app/desk_hooks/obs_facts.h"

namespace app {

// Each choice writes the edit at once; nothing reaches OBS until the tab's Apply.
void video_edit_grid(VideoSettings& edit);

}  // namespace app
