// The separate-file (ISO) plan in the window: twice a second while OBS is connected and
// "Separate file for each camera" is on (or files are still armed), the cameras on Program are
// armed for OBS's recording, however the recording was started.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "settings/app_settings.h"

#include "app/desk_hooks/iso_plan.h"
#include "app/ui/portrait_refresh.h"
#include "app/desk_hooks/staging_port.h"
#include "app/show/show_model.h"
#include "obs/iso_commands.h"
#include "obs/obs_handle.h"

void app::GoingLiveDesk::iso_plan_upkeep() {
    auto* handle = context_.obs_control().handle();
    if (!handle || !context_.obs_control().is_connected()) return;
    if (!iso_plan_) iso_plan_ = std::make_shared<app::IsoPlanState>();
    const app::IsoPlanInputs inputs{settings().separate_files, stream_watch_.recording_since.has_value(),
                                    stream_watch_.iso_stopped};
    // Program's cameras are sized as they are on air, not as a layout group being edited holds them.
    std::optional<app::IsoSend> send;
    app::with_on_air_placements(show_, staging_.groups(),
                                [&] { send = app::plan_iso(*iso_plan_, show_, inputs, now()); });
    if (!send) return;
    obs::set_iso_recording(*handle, std::move(send->tracks), std::move(send->entries), std::move(send->names),
                           send->wanted);
}

std::vector<std::string> app::GoingLiveDesk::armed_iso_names() const {
    std::vector<std::string> names;
    if (iso_plan_ && iso_plan_->sources)
        for (const auto& source : *iso_plan_->sources) names.push_back(source.entry.name);
    return names;
}
