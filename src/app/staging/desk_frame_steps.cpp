// The staging desk's steps in the window's frame: the "⚠ Not filled yet" prompt, the staging
// events of the event pump and the one scene push they ask for, and the upkeep that repaints
// soon while Preview clears, fades or timers still run.
#include "app/staging/staging_desk.h"
#include "app/staging/take_controls.h"

#include <utility>

namespace app {

void StagingDesk::draw_pending_take() { draw_unfilled_prompt(*this); }

bool StagingDesk::take_staging_event(obs::UiEvent& event) { return handle_event(event, staging_push_); }

void StagingDesk::pump_staging_events() {
    if (std::exchange(staging_push_, false)) push_staging_to_obs();
}

void StagingDesk::staging_upkeep() {
    if (frame_tick()) hooks_->request_repaint_after(std::chrono::milliseconds(50));
}

}  // namespace app
