// The Korvane mark: the setting's picture goes to OBS's show scenes at each connection and each
// change of the setting; a failure is shown once and asked again 5 s later. A change made while
// the show runs asks for a re-take so that Program shows it.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"

#include "app/desk_hooks/staging_port.h"
#include "obs/mark_overlay.h"

#include <fmt/format.h>

namespace {
constexpr std::chrono::seconds mark_retry_after{5};
}

void app::ObsConnectionDesk::sync_mark(bool retake) {
    auto* handle = ctx_.obs_control().handle();
    if (!handle || !ctx_.obs_control().is_connected()) return;
    std::optional<std::string> picture = ctx_.settings().mark_picture;
    if (picture) {
        if (auto problem = obs::mark_picture_problem(*picture)) {
            obs_.mark_retry.reset();
            ctx_.set_status(std::move(*problem), true);
            return;
        }
    }
    const bool report = obs_.mark_retry ? obs_.mark_retry->report : true;
    obs_.mark_retry = app::ObsView::MarkRetry{report, ctx_.now() + mark_retry_after};
    obs::sync_mark_overlay(*handle, std::move(picture), retake);
}

void app::ObsConnectionDesk::mark_retry_watch() {
    if (!obs_.mark_retry || ctx_.now() < obs_.mark_retry->at || !ctx_.obs_control().is_connected()) return;
    sync_mark(false);
}

void app::ObsConnectionDesk::take_mark_result(const obs::ui_event::MarkResult& result) {
    if (result.retake) staging_.retake_for_mark();
    if (!result.error) {
        obs_.mark_error_shown = false;
        // Done: nothing more to ask until the setting or the connection changes.
        obs_.mark_retry.reset();
        return;
    }
    if (!obs_.mark_retry) return;
    obs_.mark_retry->at = ctx_.now() + mark_retry_after;
    if (obs_.mark_retry->report && !obs_.mark_error_shown) {
        obs_.mark_error_shown = true;
        ctx_.set_status(fmt::format("The Korvane mark couldn't be set on the program yet: {}", *result.error), false);
    }
}
