// What the rest of the App tells the monitors and asks of them: OBS's news of its feeds and
// outputs, the 9:16 monitor's bus and parts window, the speaker's mute, the rings' last frames,
// the rundown sheet's 9:16 stills and the NDI discovery rounds.
#include "app/monitors/monitor_desk.h"

#include "app/desk_hooks/rundown_sheet_job.h"
#include "app/monitors/rundown_sheet_portrait.h"
#include "app/desk_context.h"

namespace app {

// Passes news and requests from the rest of the program on to the monitors' shared state, and
// answers questions about that state. Some methods go through monitors(); the others test
// monitors_ first and, while it is null, do nothing or answer with 0, false, null or no value. The
// portrait stills are handed to free functions together with a ring picked from the job and the
// desk's current time.
void MonitorDesk::feed_answer(bool started) { monitors().feed_answer(started); }

void MonitorDesk::note_stream_status(bool reconnecting, std::int64_t duration_ms) {
    auto& feeds = monitors();
    feeds.stream_reconnecting = reconnecting;
    // The start is worked back from the reported duration: 90000 ms reported at 12:00:00 gives
    // 11:58:30. Zero or less leaves the earlier start alone, though the reconnecting flag is still
    // taken over.
    if (duration_ms > 0) feeds.streaming_since = context_.now() - std::chrono::milliseconds(duration_ms);
}

void MonitorDesk::note_recording_paused(bool paused) { monitors().recording_paused = paused; }

void MonitorDesk::show_portrait_bus(int bus) {
    if (monitors_) monitors_->portrait_bus = bus;
}

void MonitorDesk::set_portrait_parts_open(bool open) { monitors().portrait_parts_open = open; }

int MonitorDesk::portrait_bus() const { return monitors_ ? monitors_->portrait_bus : 0; }

bool MonitorDesk::portrait_parts_open() const { return monitors_ && monitors_->portrait_parts_open; }

std::optional<std::array<float, 4>> MonitorDesk::portrait_pane_rect() const {
    return monitors_ ? monitors_->portrait_pane_rect : std::nullopt;
}

const ndi::MonitorAudio* MonitorDesk::monitor_speaker() const { return monitors_ ? &monitors_->monitor_audio() : nullptr; }

const ndi::NdiReceiver* MonitorDesk::audio_receiver(MonitorBus which) const {
    return monitors_ ? &monitors_->audio_receiver(which) : nullptr;
}

void MonitorDesk::mute_monitor_speaker(bool muted) {
    if (monitors_) monitors_->monitor_audio().set_muted(muted);
}

void MonitorDesk::clear_ptz_reframe() {
    if (monitors_) monitors_->ptz.clear_reframe();
}

std::optional<MonitorFeeds::Clock::time_point> MonitorDesk::ring_frame_at(MonitorBus bus) const {
    if (!monitors_) return std::nullopt;
    // Reader 0 belongs to Preview and 1 to the other bus; the portrait stills use 2 and 3.
    return monitors_->reader(bus == MonitorBus::Preview ? 0 : 1).last_frame_at;
}

shm_ring::RingReader* MonitorDesk::sheet_portrait_ring(const RundownSheetJob& job) {
    return monitors_ ? &monitors_->reader(job.photographed_b ? 3 : 2) : nullptr;
}

void MonitorDesk::start_portrait_still(RundownSheetJob& job) {
    // The app:: is needed: inside the class the bare name finds this one-argument method and hides
    // the free function.
    app::start_portrait_still(job, sheet_portrait_ring(job), context_.now());
}

bool MonitorDesk::portrait_still_step(RundownSheetJob& job) {
    return app::portrait_still_step(job, sheet_portrait_ring(job), context_.now());
}

void MonitorDesk::search_ndi_sources() { monitors().finder().start(); }

bool MonitorDesk::searching_ndi_sources() const { return monitors_ && monitors_->finder().running(); }

}  // namespace app
