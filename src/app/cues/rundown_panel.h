#pragma once
// The rundown panel: a menu button named after the rundown in view (switch rundowns, back to
// cue 1, a new one, rename, delete), the strip of its cue cards and, under Build rules, "+"
// that saves the next cue. With no rundown at all, one button that makes the first or leads to
// Build. The requests of a frame are carried out on the cue desk right after it is drawn.
#include "app/cues/cue_cards.h"

#include <functional>

namespace app::ui {

struct RundownPanelInputs {
    bool build_rules = false;
    bool build_proper = false;  // Build mode without a guided tour
    std::function<void()> switch_to_build;  // "🔨  Build the rundown"
    std::function<void()> sheet_items;      // the rundown sheet's two items, drawn inside the rundown menu
};

void rundown_panel(CueDesk& cues, ShowModel& model, RundownPanelState& panel, const RundownPanelInputs& inputs);

}  // namespace app::ui

namespace app {

// The height the panel wants: its row, and the CUE row with its notes while that is open.
float rundown_panel_height(const RundownPanelState* panel);

}  // namespace app::ui
