// Slide shows on air in the running App: the frame times them and sends one batch to OBS.
#include "app/app.h"

#include "app/show/slide_shows_on_air.h"
#include "app/staging/staging_desk.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"

namespace {

void send_slide_batch(app::ObsControl& obs, obs::LiveUpdateBatch batch) {
    if (auto* handle = obs.handle()) handle->send_live_updates(std::move(batch));
}

}  // namespace

void App::slide_shows_upkeep() {
    if (!services_.obs->is_connected()) return;
    if (!slide_timers_) slide_timers_ = std::make_shared<app::SlideTimers>();
    auto& timers = *slide_timers_;
    auto frame = app::time_slide_shows(*show_, timers, now());
    send_slide_batch(*services_.obs, std::move(frame.batch));
    for (const auto& [row, id] : frame.finished) {
        const auto [clear, text] = app::finish_slide_show(*show_, timers, row, id);
        set_status(text, false);
        if (clear) staging_->clear_row(row);
    }
    // A running change wants the next frame soon; a slide waiting for its time does not.
    for (const auto& [id, state] : timers.slide_states)
        if (state.fade_started) request_repaint_after(std::chrono::milliseconds(16));
}

void App::end_slide_timer(const app::ShotId& shot) {
    if (!slide_timers_) return;
    obs::LiveUpdateBatch batch;
    app::end_slide_timer(*show_, *slide_timers_, shot, batch);
    if (!batch.empty()) send_slide_batch(*services_.obs, std::move(batch));
}
