// OBS's statistics and outputs in the window: the statistics sample the connection's poller sends
// every 2 s, the separate-file guard, the stage figures and the live statistics it feeds, and the separate
// files' start texts.
#include "app/going_live/going_live_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/obs_facts.h"

#include "obs/iso_commands.h"
#include "obs/obs_handle.h"
#include "obs/ui_event.h"

#include <fmt/format.h>

// Takes OBS's reports into stream_watch_ and the live health statistics. take_obs_stats puts each
// sample through the separate-file guard, then the health sample, then the stage figures, whose
// reading goes on to the health statistics. take_recording_state sets the recording start and the
// list of separate files that the guard depends on, and take_separate_files_started adds to that
// list later. take_stream_counters just keeps the latest stream counts.
void app::GoingLiveDesk::take_obs_stats(const nlohmann::json& stats) {
    auto& watch = stream_watch_;
    const auto sample = app::stats_sample_of(stats);
    watch.last_stats = sample;
    watch.lowest_recent_fps = app::lowest_recent_fps(watch.recent_fps, now(), sample.active_fps);
    const bool recording = watch.recording_since.has_value();
    // Needs a recording with separate files that were not stopped already. Setting iso_stopped
    // below turns this off for the following samples, until take_recording_state sees the
    // recording end.
    const bool guarding = recording && !watch.iso_stopped && !watch.iso_recordings.empty();
    if (auto skipped = app::iso_guard_sample(watch.iso, sample.render_skipped, sample.output_skipped, guarding)) {
        watch.iso_stopped = true;
        watch.iso_recordings.clear();
        // Without a handle no request goes out, but the files are already marked as stopped.
        if (auto* handle = context_.obs_control().handle()) obs::stop_iso_recording(*handle);
        set_status(fmt::format("Separate files stopped: OBS was falling behind ({} frames skipped). OBS's recording "
                               "and the show go on.",
                               *skipped),
                   false);
    }
    // 0 stands for an unknown rate. Both parts are tested, so the division never meets a zero
    // denominator.
    double configured_fps = 0;
    if (const auto& video = hooks_->obs_facts().video_settings; video && video->fps_numerator && video->fps_denominator)
        configured_fps = static_cast<double>(video->fps_numerator) / video->fps_denominator;
    // Comes before health_window_loss() is read below, so that the loss can take this sample into
    // account.
    take_health_sample(sample, recording);
    const auto reading =
        app::take_stats_sample(watch, sample, configured_fps, live_.stream_active, recording, health_window_loss());
    take_health_reading(reading);
}

void app::GoingLiveDesk::take_stream_counters(double congestion, std::uint64_t skipped, std::uint64_t total,
                                              std::uint64_t bytes) {
    stream_watch_.congestion = congestion;
    stream_watch_.stream_bytes = bytes;
    stream_watch_.stream_skipped = skipped;
    stream_watch_.stream_total = total;
}

void app::GoingLiveDesk::take_recording_state(bool recording) {
    auto& watch = stream_watch_;
    // Only the change into recording counts. A repeated report keeps the first start time, which
    // the offsets of later files are measured from.
    if (recording && !watch.recording_since) {
        outputs_started_again(false, true);
        watch.recording_since = now();
        // The files armed before the recording started run with it from its first frame.
        watch.iso_recordings = armed_iso_names();
    }
    if (!recording) {
        watch.recording_since.reset();
        watch.iso_stopped = false;
        watch.iso_recordings.clear();
    }
}

void app::GoingLiveDesk::take_separate_files_started(const std::vector<std::string>& names,
                                                     std::optional<std::uint64_t> offset_ms) {
    auto& watch = stream_watch_;
    std::uint64_t secs = 0;
    // Whole seconds since the start, cut off and not rounded: 12.9 s gives 12. With no known start
    // it stays 0.
    if (watch.recording_since)
        secs = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now() - *watch.recording_since).count());
    const auto offset = app::recording_offset_text(offset_ms, secs);
    for (const auto& name : names) {
        // Joins the files armed at the start, so the guard in take_obs_stats covers late files
        // too.
        watch.iso_recordings.push_back(name);
        say(fmt::format("Separate file for {} started about {} into the recording, a little later by OBS's encoder: "
                        "line it up by its sound.",
                        name, offset));
    }
}
