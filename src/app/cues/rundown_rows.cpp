// The rundown rows in play under the monitors: the rundown panel drawn over this desk, with
// Build's rules as the mode and the guided tour give them.
#include "app/cues/cue_cards.h"
#include "app/cues/cue_desk.h"
#include "app/cues/rundown_panel.h"

namespace app {

void CueDesk::rundown_rows_in_play() {
    if (!rundown_panel_) rundown_panel_ = std::make_shared<RundownPanelState>();
    ui::RundownPanelInputs inputs;
    inputs.build_rules = build_rules(*hooks_);
    inputs.build_proper = build_proper();
    inputs.switch_to_build = [this] { hooks_->switch_to_build(); };
    inputs.sheet_items = [this] { hooks_->rundown_sheet_menu_items(); };
    ui::rundown_panel(*this, *model_, *rundown_panel_, inputs);
}

float CueDesk::rundown_panel_height() const { return ::app::rundown_panel_height(rundown_panel_.get()); }

}  // namespace app
