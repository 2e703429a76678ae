// Stream health in the window: the history loaded at start and recorded at each stream's
// end, OBS's statistics folded into the live statistics and the stream's dips, the plugin's
// steadiness, the machine load sampled every 2 s on a worker, and the reachability answers.
#include "app/going_live/going_live_desk.h"
#include "app/desk_hooks/obs_facts.h"
#include "app/desk_hooks/onboarding_facts.h"
#include "app/desk_hooks/main_windows_port.h"

#include "app/desk_hooks/stream_health_state.h"
#include "base/time_stamp.h"
#include "diagnostics/log.h"
#include "platform/platform.h"
#include "web_services/reachability.h"

#include <nlohmann/json.hpp>
#include <pthread.h>

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <thread>

namespace {

constexpr std::chrono::seconds load_every{2};

// Accepts JSON integers only: a missing key, a text, a fraction or a negative number gives
// nothing. Unsigned values are read on their own path, so those above the signed 64-bit maximum
// survive.
std::optional<std::uint64_t> whole_member(const nlohmann::json& reply, const char* key) {
    auto found = reply.find(key);
    if (found == reply.end() || !found->is_number_integer()) return std::nullopt;
    if (found->is_number_unsigned()) return found->get<std::uint64_t>();
    const auto value = found->get<std::int64_t>();
    return value < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(value));
}

// Folds a missing or unusable member into 0 and caps large values at the 32-bit maximum, where a
// bare cast would wrap.
std::uint32_t whole_or_zero(const nlohmann::json& reply, const char* key) {
    const auto value = whole_member(reply, key).value_or(0);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// Treats 0 as unknown, so a bitrate of 0 never fills a setting that another source could still
// supply.
std::optional<std::uint32_t> kbps_member(const nlohmann::json& reply, const char* key) {
    const auto value = whole_or_zero(reply, key);
    return value > 0 ? std::optional(value) : std::nullopt;
}

// The whole text has to be the number: "6000" gives 6000, while "6000k", " 6000", "-1", "0", an
// empty text or a value beyond 32 bits gives nothing.
std::optional<std::uint32_t> whole_text(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value == 0) return std::nullopt;
    return value;
}

}  // namespace

namespace app {

// Joins two sources into one sample: OBS's statistics, and the stream counters that the watch has
// gathered separately.
stream_health::StreamSample health_sample(const StatsSample& sample, const StreamWatch& watch, Clock::time_point at,
                                          bool streaming, bool recording) {
    stream_health::StreamSample s;
    s.taken_at = at;
    s.cpu_usage = sample.cpu_usage;
    s.active_fps = sample.active_fps;
    s.render_skipped_frames = sample.render_skipped;
    s.render_total_frames = sample.render_total;
    s.output_skipped_frames = sample.output_skipped;
    s.output_total_frames = sample.output_total;
    s.stream_bytes = watch.stream_bytes;
    s.stream_dropped_frames = watch.stream_skipped;
    s.stream_total_frames = watch.stream_total;
    // A missing disk or render reading is stored as 0, so later code can't tell it from a measured
    // 0.
    s.free_disk_mb = sample.disk_mb.value_or(0);
    s.render_time_ms = sample.render_ms.value_or(0);
    // Off stream the field keeps its default, because the watch may still hold the congestion of
    // the stream before.
    if (streaming) s.congestion = static_cast<float>(watch.congestion);
    s.recording = recording;
    return s;
}

WindowLoss window_loss(const stream_health::StreamStats& stats) {
    const auto rates = stats.window_rates();
    return {rates.window_secs, rates.encode_loss_pct, rates.net_drop_pct, rates.congestion};
}

stream_health::FigureReading figure_reading(const StageReading& reading) {
    return {reading.render, reading.encode, reading.upload, reading.lost};
}

// Reads each member on its own, so one of the wrong type costs only itself. A reply that isn't an
// object gives the default figures.
StreamQualityFigures stream_quality_figures(const nlohmann::json& reply) {
    StreamQualityFigures f;
    if (!reply.is_object()) return f;
    if (auto sampled = reply.find("sampled"); sampled != reply.end() && sampled->is_boolean()) f.sampled = *sampled;
    // Capped before the narrowing to 8 bits: a score of 300 becomes 100, where the cast alone
    // would make it 44.
    if (auto score = whole_member(reply, "score")) f.score = static_cast<std::uint8_t>(std::min<std::uint64_t>(*score, 100));
    f.jitter_pct = whole_or_zero(reply, "jitter_pct");
    f.stalls = whole_or_zero(reply, "stalls");
    f.buckets = whole_or_zero(reply, "buckets");
    f.congestion_peak_pct = whole_or_zero(reply, "congestion_peak_pct");
    f.video_kbps = kbps_member(reply, "configured_video_kbps");
    f.audio_kbps = kbps_member(reply, "configured_audio_kbps");
    if (auto encoder = reply.find("encoder"); encoder != reply.end() && encoder->is_string() &&
                                              !encoder->get_ref<const std::string&>().empty())
        f.encoder = encoder->get<std::string>();
    return f;
}

}  // namespace app

// Dereferences health_ without a test, so callers need the state to exist. stream_setup() and
// health_window_loss() test the pointer themselves and can run earlier.
app::StreamHealthState& app::GoingLiveDesk::health_state() { return *health_; }

const app::StreamHealthState& app::GoingLiveDesk::health() const { return *health_; }

void app::GoingLiveDesk::want_busy_apps(bool wanted) { health_->processes_wanted = wanted; }

korvane::Result<std::size_t> app::GoingLiveDesk::count_left_out_streams_again() { return health_->history.count_all_again(); }

korvane::Result<void> app::GoingLiveDesk::forget_stream_history() { return health_->history.forget_all(); }

korvane::Result<void> app::GoingLiveDesk::leave_stream_out(std::int64_t ended) { return health_->history.set_aside(ended); }

// Targets that parse start a probe, whose answers reachability_upkeep() later takes from the
// channel. An empty list turns the check off silently; a target that doesn't parse turns it off
// with an error status.
void app::GoingLiveDesk::start_internet_check(const std::vector<std::string>& target_texts) {
    auto& health = health_state();
    std::string bad_target;
    if (auto targets = reachability::parse_targets(target_texts, &bad_target)) {
        if (!targets->empty()) reachability::spawn_probe(std::move(*targets), Sender<bool>(health.reachability));
        else health.internet_check_off = true;
    } else {
        health.internet_check_off = true;
        set_status(fmt::format("The internet check is off: its target '{}' is not an IPv4 address with a "
                               "port (A.B.C.D:PORT).",
                               bad_target),
                   true);
    }
}

void app::GoingLiveDesk::load_stream_health() {
    std::optional<std::filesystem::path> aside;
    health_state().history = stream_health::SessionHistory::load(&aside);
    if (aside)
        set_status(fmt::format("The stream health history couldn't be read; it was kept as {} and a new one starts.",
                               aside->filename().string()),
                   true);
}

// Bitrates are looked up in order: the output settings read during onboarding, then the values
// kept from the plugin's replies. Video and audio fall back separately, so they may come from
// different sources, and 0 stands for unknown.
stream_health::StreamSetup app::GoingLiveDesk::stream_setup() const {
    stream_health::StreamSetup setup;
    if (const auto& video = hooks_->obs_facts().video_settings) {
        // A zero denominator leaves the default frame rate instead of dividing by it. 60000 over
        // 1001 gives about 59.94.
        if (video->fps_denominator != 0)
            setup.fps = static_cast<double>(video->fps_numerator) / video->fps_denominator;
        setup.width = video->output_width;
        setup.height = video->output_height;
    }
    std::optional<std::uint32_t> video_kbps, audio_kbps;
    if (const auto* onboarding = hooks_->onboarding_if_made()) {
        if (const auto& read = onboarding->check_facts.output_settings) {
            video_kbps = whole_text(read->video_bitrate);
            audio_kbps = whole_text(read->audio_bitrate);
        }
    }
    if (health_) {
        if (!video_kbps) video_kbps = health_->configured_video_kbps;
        if (!audio_kbps) audio_kbps = health_->configured_audio_kbps;
    }
    setup.video_kbps = video_kbps.value_or(0);
    setup.audio_kbps = audio_kbps.value_or(0);
    return setup;
}

void app::GoingLiveDesk::take_stream_quality(const nlohmann::json& reply) {
    auto& h = health_state();
    const auto f = app::stream_quality_figures(reply);
    // Steadiness is replaced as a whole by every reply, even one that sampled nothing, unlike the
    // settings below, which stay once filled.
    h.steadiness = {f.sampled ? app::SteadinessReading::State::Measured : app::SteadinessReading::State::NotStreaming,
                    f.score, f.jitter_pct, f.stalls, f.buckets, f.congestion_peak_pct};
    // What OBS's profile says is only filled in, never overwritten by the plugin's reading.
    if (f.video_kbps) {
        // Audio bitrate and encoder are taken only from a reply that also carries a video bitrate.
        if (!h.configured_video_kbps) h.configured_video_kbps = f.video_kbps;
        if (!h.configured_audio_kbps) h.configured_audio_kbps = f.audio_kbps;
        if (!h.stream_encoder) h.stream_encoder = f.encoder;
    }
}

void app::GoingLiveDesk::take_health_sample(const app::StatsSample& sample, bool recording) {
    health_state().stats.push_sample(app::health_sample(sample, stream_watch_, now(), live_.stream_active, recording));
}

std::optional<app::WindowLoss> app::GoingLiveDesk::health_window_loss() const {
    if (!health_) return std::nullopt;
    return app::window_loss(health_->stats);
}

// Each reading goes into the statistics, but dips are followed only between a stream's start and
// end. Their time is given in seconds since that start.
void app::GoingLiveDesk::take_health_reading(const app::StageReading& reading) {
    auto& h = health_state();
    const auto figures = app::figure_reading(reading);
    h.stats.push_reading(figures);
    if (h.stream_started_at)
        h.dips.update(figures, std::chrono::duration<double>(now() - *h.stream_started_at).count());
}

// Clears what belongs to a single stream: the dips, the start time and the CPU peak. The
// statistics samples are left as they are.
void app::GoingLiveDesk::stream_health_at_start() {
    auto& h = health_state();
    h.dips.reset();
    h.stream_started_at = now();
    h.stream_cpu_peak.reset();
}

// With no samples it returns early, leaving the dips and CPU peak in place;
// stream_health_at_start() clears both before the next stream.
void app::GoingLiveDesk::stream_health_at_end() {
    auto& h = health_state();
    stream_watch_.stream_samples = 0;
    h.stream_started_at.reset();
    if (h.stats.samples.empty()) {
        say("Stream ended with no health samples — nothing recorded.");
        return;
    }
    // The exchange hands the CPU peak to the record and empties it in one step, so it can't carry
    // over into the next stream.
    auto record = stream_health::finished_stream(time_stamp::unix_now(), h.stats, stream_setup(), h.load_now,
                                                 std::exchange(h.stream_cpu_peak, std::nullopt), h.dips.finish());
    if (auto written = h.history.record(std::move(record)))
        say(fmt::format("Stream health recorded for next time ({}).", written->string()));
    else
        set_status(fmt::format("Couldn't save stream health: {}", written.error()), true);
}

// Starts the sampling thread on the first call, then on each call drains what it has sent.
// Measuring stays off the calling thread; the window, the judge and the peaks are touched only
// here, so they need no lock.
void app::GoingLiveDesk::machine_load_upkeep() {
    auto& h = health_state();
    auto& sampler = h.load_sampler;
    // The worker takes a sample every 2 s (each takes a fifth of a second) and sleeps between
    // them: woken at once when the Preflight window first wants the applications.
    if (h.processes_wanted && !sampler.by_app->exchange(true)) sampler.wake->tell(&StreamHealthState::LoadSampler::Wake::now);
    if (!h.processes_wanted) sampler.by_app->store(false);
    if (!sampler.started) {
        sampler.started = true;
        // The detached thread captures the sender, by_app and wake, not this, so it doesn't reach
        // into the desk. It ends when it sees stop set.
        std::thread([sender = Sender<platform::MachineLoad>(h.load_samples), by_app = sampler.by_app,
                     wake = sampler.wake]() mutable {
            ::pthread_setname_np(::pthread_self(), "machine-load");
            for (;;) {
                {
                    // The lock is confined to this block so that it isn't held during the slow
                    // measurement, when a caller wanting to wake the worker would have to wait.
                    std::lock_guard lock(wake->mutex);
                    if (wake->stop) return;
                }
                sender.send(platform::machine_load(by_app->load()));
                std::unique_lock lock(wake->mutex);
                // The predicate ignores spurious wakeups and also catches a request made while
                // measuring: now is already set, so the wait returns at once.
                wake->woken.wait_for(lock, load_every, [&] { return wake->now || wake->stop; });
                // Cleared under the lock. Left set, it would make every later wait return at once
                // and the loop would measure without a pause.
                wake->now = false;
            }
        }).detach();
    }
    bool arrived = false;
    // Several samples may have queued up: each enters the load window, while the memory figures
    // end at the newest.
    while (auto load = h.load_samples->try_recv()) {
        arrived = true;
        h.load_window.push({load->cpu_pct, load->mem_pct, load->processes});
        h.memory_used_mb = load->memory_used_mib;
        h.memory_total_mb = load->memory_total_mib;
        // A sample with applications may still arrive after the Preflight window has closed, so
        // the window is checked again here.
        if (load->top_apps && main_windows_.windows().preflight_open) {
            hooks_->take_busy_app_sample(platform::BusyAppSample{*load->top_apps, load->browsers_cpu});
        }
    }
    // Without a new sample the median and judgement stay as they were, so the judge runs once per
    // batch and not on every call.
    if (!arrived) return;
    h.load_now = h.load_window.median();
    const auto expected = stream_health::expected_load(h.history, stream_setup());
    h.load_judge.judge(h.load_window, expected ? std::optional(expected->cpu_pct) : std::nullopt);
    // Peaks grow only while a stream is up. The stream's start and end clear stream_cpu_peak but
    // leave load_peak alone.
    if (live_.stream_active) {
        h.load_window.keep_median_peak(h.stream_cpu_peak);
        h.load_window.keep_median_peak(h.load_peak);
    }
}

// Drains the channel so the newest answer wins; with none waiting, the last known state stays.
void app::GoingLiveDesk::reachability_upkeep() {
    auto& h = health_state();
    while (auto reachable = h.reachability->try_recv()) h.internet_reachable = *reachable;
}
