// Every connection to OBS, the first one and each reconnection after OBS quit or crashed, ends
// with the show put back: each shot as OBS is to have it and the Program and Preview stagings go
// to the OBS layer's resync. Its last message hands the levels and the scene push back to the
// App, which then pushes the stagings again (a TAKE made meanwhile is applied then).
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/show/obs_shot_form.h"
#include "app/desk_hooks/staging_port.h"
#include "obs/hosted_pages.h"
#include "obs/resync.h"

#include <set>
#include <utility>
#include <vector>

namespace {

std::set<obs::ShotId> staged_ids(const app::Staging& staging) {
    std::set<obs::ShotId> ids;
    for (const auto& slot : staging.rows)
        if (slot) ids.insert(app::obs_shot_id(*slot));
    return ids;
}

}  // namespace

void app::ObsConnectionDesk::resync_show_after_connect() {
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    auto& model = show_;
    std::vector<obs::ObsShot> shots;
    for (const auto& layer : model.layers)
        for (std::size_t index = 0; index < layer.shots.size(); ++index)
            shots.push_back(app::to_obs_shot(model.shot_for_obs(layer.shots[index], index)));
    if (shots.empty()) {
        // No shot wants a page: those of an earlier connection may go.
        obs::hosted_pages_followed(*handle, handle->client());
        return;
    }
    // The connection that just ended its set-up says whether it started OBS itself.
    const bool launched_by_us = handle->launching_obs()->load();
    // A restarted Korvane finds its show still on air in the OBS that kept running: it takes
    // what OBS shows. (An OBS it started has nothing of the show on air.)
    const bool read_back = show_files_.take_on_air_read_back() && !launched_by_us;
    obs_.putting_show_back = launched_by_us;
    obs_.taking_back_on_air = read_back;
    obs::resync_after_connect(*handle, std::move(shots), staged_ids(model.program()), staged_ids(model.preview()),
                              launched_by_us, read_back, std::exchange(paused_preview_clips_, {}));
}

bool app::ObsConnectionDesk::take_resync_event(obs::UiEvent& event) {
    if (!std::holds_alternative<obs::ui_event::LevelsRestored>(event)) return false;
    obs_.putting_show_back = false;
    obs_.taking_back_on_air = false;
    staging_.restore_program_levels();
    staging_.apply_master_level();
    hooks_.request_staging_push();
    return true;
}
