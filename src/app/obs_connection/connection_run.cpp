// The steps of the first connection in a run beyond the show's recovery: the inputs no shot uses
// removed, the start screen, and the new shot of an empty first row.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/main_windows_state.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/obs_connection/connection_run.h"
#include "app/desk_hooks/status_lights.h"
#include "app/ui/labels.h"

#include "obs/obs_handle.h"
#include "obs/shots/reconcile.h"

#include <fmt/format.h>

#include <utility>

namespace app {

std::string leftover_shots_text(std::size_t count) {
    if (count == 0) return {};
    return fmt::format(" ⚠ {} leftover shot{} still {} live on Program — see Monitors menu.", count,
                       count == 1 ? "" : "s", count == 1 ? "looks" : "look");
}

bool removes_orphans(const OrphanCheck& check) {
    if (check.restarted_after_crash) return false;
    const bool nothing_live = check.launched_fresh || check.residual_shots == 0;
    if (!check.snapshot_present) return nothing_live;
    // A snapshot still here without a choice to make means the show held shots already.
    return check.snapshot_needs_choice && nothing_live;
}

}  // namespace app

void app::ObsConnectionDesk::once_per_run_steps() {
    const auto& file = show_files_.show_file();
    const bool snapshot_present = file.pending_recovery.has_value();
    if (!std::exchange(run_.orphan_check_done, true)) {
        if (auto* handle = ctx_.obs_control().handle()) {
            // An OBS the connection had to start shows nothing on air, whatever its scenes held.
            const bool launched_fresh = handle->launching_obs()->load();
            app::OrphanCheck check{hooks_.started_after_crash(), snapshot_present, file.recovery_held_back, launched_fresh,
                                   run_.residual_shots.size()};
            if (app::removes_orphans(check)) obs::remove_orphan_sources(*handle, show_.inputs_in_obs());
        }
    }
    if (!std::exchange(run_.start_screen_checked, true)) {
        // The show the first connection put back is on screen: no start screen over it.
        const bool recovering = hooks_.started_after_crash() || hooks_.recovered_from_crash() || file.show_came_back ||
                                (snapshot_present && !file.recovery_held_back);
        if (!recovering && !hooks_.startup_switches_on()) {
            hooks_.open_start_screen();
            app::log_path(app::start_screen_log_line(hooks_.main_windows().listed_shows.size(), hooks_.quick_status_counts()));
        }
    }
    // An empty first row opens its new shot; the start screen holds it back while the operator
    // is choosing a show.
    if (!std::exchange(run_.sound_slot_checked, true)) {
        if (!hooks_.main_windows().start_screen_open && !show_.shot_draft() && !show_.selection().is_shot() && !show_.layers.empty() &&
            show_.layers.front().shots.empty())
            hooks_.add_sound_or_badge_slot(0);
    }
}
