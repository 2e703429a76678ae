// Slide shows on air: the frame times them and sends one batch to OBS.
#include "app/titles/title_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"

#include "app/show/slide_keys.h"
#include "app/show/slide_shows_on_air.h"
#include "app/desk_hooks/staging_port.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"

namespace {

// Without a handle the batch is dropped, not kept for later.
void send_slide_batch(app::ObsControl& obs, obs::LiveUpdateBatch batch) {
    if (auto* handle = obs.handle()) handle->send_live_updates(std::move(batch));
}

}  // namespace

app::SlideTimers& app::TitleDesk::slide_timers() {
    if (!slide_timers_) slide_timers_ = std::make_shared<app::SlideTimers>();
    return *slide_timers_;
}

// Does nothing while OBS is disconnected. Otherwise the batch goes out first, and then the shows
// that finished are closed, so a row is cleared after its last slide update was handed over.
void app::TitleDesk::slide_shows_upkeep() {
    if (!context_.obs_control().is_connected()) return;
    if (!slide_timers_) slide_timers_ = std::make_shared<app::SlideTimers>();
    auto& timers = *slide_timers_;
    auto frame = app::time_slide_shows(show_, timers, context_.now());
    send_slide_batch(context_.obs_control(), std::move(frame.batch));
    for (const auto& [row, id] : frame.finished) {
        // Finishing decides whether the row should be cleared; the status text is shown either
        // way.
        const auto [clear, text] = app::finish_slide_show(show_, timers, row, id);
        context_.set_status(text, false);
        if (clear) staging_.clear_row(row);
    }
    // A running change wants the next frame soon; a slide waiting for its time does not.
    for (const auto& [id, state] : timers.slide_states)
        if (state.fade_started) hooks_->request_repaint_after(std::chrono::milliseconds(16));
}

// With no timers yet there is nothing to end. An empty batch isn't sent.
void app::TitleDesk::end_slide_timer(const app::ShotId& shot) {
    if (!slide_timers_) return;
    obs::LiveUpdateBatch batch;
    app::end_slide_timer(show_, *slide_timers_, shot, batch);
    if (!batch.empty()) send_slide_batch(context_.obs_control(), std::move(batch));
}

// Creates the timers when there are none, so the mark is kept even before the first upkeep. The
// const questions below create nothing and answer no, or nullopt, without timers.
void app::TitleDesk::roll_slides_in_preview(const app::ShotId& shot) { slide_timers().preview_rolls.insert(shot); }

bool app::TitleDesk::slides_rolling_in_preview(const app::ShotId& shot) const {
    return slide_timers_ && slide_timers_->preview_rolls.contains(shot);
}

bool app::TitleDesk::waits_for_keys(const app::ShotId& show) const {
    return slide_timers_ && app::waits_for_keys(*slide_timers_, show);
}

std::optional<std::size_t> app::TitleDesk::slide_for_keys(const app::ShotId& show) const {
    if (!slide_timers_) return std::nullopt;
    return app::slide_for_keys(*slide_timers_, show);
}

// Also creates the timers, so a jump asked for before any show has been timed is still recorded.
void app::TitleDesk::jump_to_slide(const app::ShotId& show, std::size_t slide) {
    app::jump_to_slide(slide_timers(), show, slide);
}

void app::TitleDesk::take_over_slides(const app::ShotId& show) { app::take_over_slides(slide_timers(), show); }

// The caller supplies the time, and it must come from the same clock the upkeep uses.
void app::TitleDesk::hand_back_slides(const app::ShotId& show, app::Clock::time_point now) {
    app::hand_back_slides(slide_timers(), show, now);
}
