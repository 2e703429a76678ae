// The Korvane mark: the setting's picture goes to OBS's show scenes at each connection and each
// change of the setting; a failure is shown once and asked again 5 s later. A change made while
// the show runs asks for a re-take so that Program shows it.
#include "app/app.h"

#include "app/staging/staging_desk.h"
#include "obs/mark_overlay.h"

#include <fmt/format.h>

namespace {
constexpr std::chrono::seconds mark_retry_after{5};
}

void App::sync_mark(bool retake) {
    auto* handle = services_.obs->handle();
    if (!handle || !services_.obs->is_connected()) return;
    std::optional<std::string> picture = settings_.mark_picture;
    if (picture) {
        if (auto problem = obs::mark_picture_problem(*picture)) {
            obs_.mark_retry.reset();
            set_status(std::move(*problem), true);
            return;
        }
    }
    const bool report = obs_.mark_retry ? obs_.mark_retry->report : true;
    obs_.mark_retry = app::ObsView::MarkRetry{report, now() + mark_retry_after};
    obs::sync_mark_overlay(*handle, std::move(picture), retake);
}

void App::mark_retry_watch() {
    if (!obs_.mark_retry || now() < obs_.mark_retry->at || !services_.obs->is_connected()) return;
    sync_mark(false);
}

void App::take_mark_result(const obs::ui_event::MarkResult& result) {
    if (result.retake) staging_->take_state.mark_retake_pending = true;
    if (!result.error) {
        obs_.mark_error_shown = false;
        // Done: nothing more to ask until the setting or the connection changes.
        obs_.mark_retry.reset();
        return;
    }
    if (!obs_.mark_retry) return;
    obs_.mark_retry->at = now() + mark_retry_after;
    if (obs_.mark_retry->report && !obs_.mark_error_shown) {
        obs_.mark_error_shown = true;
        set_status(fmt::format("The Korvane mark couldn't be set on the program yet: {}", *result.error), false);
    }
}
