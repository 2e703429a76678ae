// The periodic questions the frame asks OBS about the show's media while connected: the play
// state of what is staged (every second), settings that drifted from the show (every 15 s), and
// once after each connection the settings audit, whose differences go to the log.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"

#include "app/show/row_queries.h"
#include "app/desk_hooks/staging_port.h"
#include "diagnostics/log.h"
#include "obs/settings_audit.h"

namespace {

constexpr std::chrono::seconds media_status_every{1};
constexpr std::chrono::seconds drift_every{15};

bool due(const std::optional<app::Clock::time_point>& last, app::Clock::time_point at, app::Clock::duration every) {
    return !last || at - *last >= every;
}

}  // namespace

void app::ObsConnectionDesk::media_polls_upkeep() {
    auto* handle = ctx_.obs_control().handle();
    if (!handle || !ctx_.obs_control().is_connected()) return;
    auto& reports = media_reports_;
    const auto at = ctx_.now();
    if (due(reports.media_polled_at, at, media_status_every)) {
        reports.media_polled_at = at;
        if (auto inputs = app::rows::staged_media_inputs(show_); !inputs.empty()) handle->poll_media_status(std::move(inputs));
    }
    if (due(reports.drift_requested_at, at, drift_every)) {
        reports.drift_requested_at = at;
        obs::check_shot_drift(*handle, app::media_shot_settings(show_));
    }
    if (reports.audit_due_at && at >= *reports.audit_due_at) {
        reports.audit_due_at.reset();
        obs::audit_shot_inputs(*handle, app::media_shot_settings(show_));
    }
}

void app::ObsConnectionDesk::take_media_status(const obs::ui_event::MediaStatus& status) {
    // OBS plays a clip to its file's end: the shot's out point is kept here, paused once.
    if (status.cursor_ms && app::past_trim_end(show_, status.input, *status.cursor_ms) &&
        staging_.note_paused_at_trim_end(status.input))
        if (auto* handle = ctx_.obs_control().handle()) handle->pause_media(status.input);
    auto& kept = media_reports_.media_status[status.input];
    kept.cursor_ms = status.cursor_ms;
    if (status.duration_ms) kept.duration_ms = status.duration_ms;
    kept.state = status.state;
}

void app::ObsConnectionDesk::take_shot_drift(const obs::ui_event::InputSettingsDrift& drift) {
    auto handling = app::handle_drift(show_, drift.entries);
    for (const auto& line : handling.log_lines) diagnostics::log(line);
    media_reports_.on_air_drift = std::move(handling.on_air);
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    for (auto& [input, keys] : handling.resync)
        if (auto settings = app::shot_by_input_name(show_, input)) handle->resync_shot_settings(std::move(*settings), keys);
}

void app::ObsConnectionDesk::keep_drift_on_air(const std::set<std::string>& on_air) {
    std::erase_if(media_reports_.on_air_drift, [&](const auto& entry) { return !on_air.contains(entry.first); });
}
