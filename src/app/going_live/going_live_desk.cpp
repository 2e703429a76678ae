// The going-live desk's making and its reach into the window it belongs to.
#include "app/going_live/going_live_desk.h"

#include "app/app_state.h"
#include "app/desk_context.h"
#include "app/desk_hooks/iso_plan.h"
#include "app/desk_hooks/stream_health_state.h"
#include "app/keyring_jobs.h"

namespace app {

// The context, model and ports are kept as references and must outlive the desk; the hooks are
// owned by it. The health state is made here, so health_if_made() has one from the start.
GoingLiveDesk::GoingLiveDesk(DeskContext& context, ShowModel& show, StagingPort& staging, DeckPort& deck, ShowFilePort& show_files,
                             MainWindowsPort& main_windows, std::unique_ptr<GoingLiveHooks> hooks)
    : context_(context),
      show_(show),
      staging_(staging),
      deck_(deck),
      show_files_(show_files),
      main_windows_(main_windows),
      hooks_(std::move(hooks)),
      health_(std::make_shared<StreamHealthState>()) {}

GoingLiveDesk::~GoingLiveDesk() = default;

// Either source is enough: if OBS's view says no stream but live_.stream_active is still set, this
// returns true, and editing and tests stay blocked.
bool GoingLiveDesk::streaming_now() const { return hooks_->obs_view().streaming || live_.stream_active; }

void GoingLiveDesk::note_anchor_clipped(const std::string& name, AnchorRect rect) {
    hooks_->note_anchor_clipped(name, rect);
}

// This and the calls below pass straight through to the context, so the desk holds no settings of
// its own that could go stale.
const settings::AppSettings& GoingLiveDesk::settings() const { return context_.settings(); }
void GoingLiveDesk::save_settings() { context_.save_settings(); }
void GoingLiveDesk::set_status(std::string text, bool is_error) { context_.set_status(std::move(text), is_error); }
void GoingLiveDesk::say(std::string text) { context_.say(std::move(text)); }
Clock::time_point GoingLiveDesk::now() const { return context_.now(); }

}  // namespace app
