/*
 * Samples the counters of OBS's stream output on a thread of its own and answers requests with
 * figures worked out from the recent samples. start launches the sampler, which calls sample_once
 * about every 100 ms to append a Tick to the shared Window; handle_stream_quality runs quality_of
 * over that window and adds the encoder settings, read afresh for each request. PROBE_LOCK guards
 * the running probe and the window's own lock guards its ticks. When both are needed, PROBE_LOCK
 * is taken first; the sampler takes only the window's.
 */
#include "stream_probe.h"

#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stream_probe {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace stream_host {
// Each use tests get() for null, so a function the host lacks costs one figure or one reply field
// and not a crash.
KORVANE_HOST_FN(obs_get_output_by_name);
KORVANE_HOST_FN(obs_output_release);
KORVANE_HOST_FN(obs_output_active);
KORVANE_HOST_FN(obs_output_get_total_bytes);
KORVANE_HOST_FN(obs_output_get_frames_dropped);
KORVANE_HOST_FN(obs_output_get_total_frames);
KORVANE_HOST_FN(obs_output_get_congestion);
KORVANE_HOST_FN(obs_output_get_video_encoder);
KORVANE_HOST_FN(obs_output_get_audio_encoder);
KORVANE_HOST_FN(obs_encoder_get_settings);
KORVANE_HOST_FN(obs_encoder_get_id);
KORVANE_HOST_FN(obs_data_get_int);
KORVANE_HOST_FN(obs_data_release);
}  // namespace stream_host

// Ticks stand oldest first, since one thread appends them in clock order; quality_of relies on
// that order.
struct Window {
    std::mutex lock;
    std::vector<Tick> ticks;
};

// The stop flag and window are shared with the sampler's lambda, so they outlive this struct if it
// is moved. The thread must be joined before a Probe is destroyed, or std::terminate runs.
struct Probe {
    std::shared_ptr<std::atomic<bool>> stop;
    std::shared_ptr<Window> window;
    std::thread sampler;
};

// Guards whether a probe exists. The sampler never takes it.
std::mutex PROBE_LOCK;
std::optional<Probe> PROBE;

struct Configured {
    std::optional<std::int64_t> video_kbps, audio_kbps;
    std::optional<std::string> encoder;
};

// OBS's stream output in simple or advanced output mode (a reference to release), or null.
obs_output_t* stream_output() {
    auto by_name = stream_host::obs_get_output_by_name.get();
    if (!by_name) return nullptr;
    // The simple-mode name is tried first; the advanced one is looked up only if that gives null.
    if (obs_output_t* simple = by_name("simple_stream")) return simple;
    return by_name("adv_stream");
}

void release_output(obs_output_t* output) {
    if (auto release = stream_host::obs_output_release.get()) release(output);
}

// Adds one tick while the stream is active and empties the window otherwise, so figures from an
// earlier stream never mix with a new one. With no stream output at all the window is left as it
// is.
void sample_once(Window& window) {
    obs_output_t* output = stream_output();
    if (!output) return;
    auto active = stream_host::obs_output_active.get();
    if (active && active(output)) {
        Tick tick{.at = Clock::now()};
        // A counter whose function is missing keeps the Tick's default of 0.
        if (auto f = stream_host::obs_output_get_total_bytes.get()) tick.bytes = f(output);
        if (auto f = stream_host::obs_output_get_frames_dropped.get()) tick.dropped = f(output);
        if (auto f = stream_host::obs_output_get_total_frames.get()) tick.total = f(output);
        if (auto f = stream_host::obs_output_get_congestion.get()) tick.congestion = f(output);
        std::lock_guard hold(window.lock);
        window.ticks.push_back(tick);
        // Drops ticks more than two seconds older than the new one, which leaves about 20 at the
        // 100 ms pace.
        std::erase_if(window.ticks, [&](const Tick& old) { return old.at < tick.at - 2s; });
    } else {
        std::lock_guard hold(window.lock);
        window.ticks.clear();
    }
    release_output(output);
}

// All three functions are needed before the settings are fetched, because the settings come as a
// reference that has to be released. A bitrate of 0 or less counts as not known.
std::optional<std::int64_t> encoder_bitrate(obs_encoder_t* encoder) {
    auto settings_of = stream_host::obs_encoder_get_settings.get();
    auto get_int = stream_host::obs_data_get_int.get();
    auto release = stream_host::obs_data_release.get();
    if (!encoder || !settings_of || !get_int || !release) return std::nullopt;
    obs_data_t* settings = settings_of(encoder);
    if (!settings) return std::nullopt;
    long long bitrate = get_int(settings, "bitrate");
    release(settings);
    if (bitrate > 0) return bitrate;
    return std::nullopt;
}

// Reads what the encoders are set to, streaming or not. The encoders are borrowed from the output
// and not released, so the output's reference is held until their settings and id have been read.
Configured configured() {
    Configured figures;
    obs_output_t* output = stream_output();
    if (!output) return figures;
    obs_encoder_t* video = nullptr;
    obs_encoder_t* audio = nullptr;
    if (auto f = stream_host::obs_output_get_video_encoder.get()) video = f(output);
    if (auto f = stream_host::obs_output_get_audio_encoder.get()) audio = f(output, 0);
    figures.video_kbps = encoder_bitrate(video);
    figures.audio_kbps = encoder_bitrate(audio);
    if (auto id_of = stream_host::obs_encoder_get_id.get(); video && id_of)
        if (const char* id = id_of(video)) figures.encoder = obsdata::lossy_utf8(id);
    release_output(output);
    return figures;
}

// Subtracts in 64 bits, where two 32-bit values can't overflow, then clamps. A counter that
// restarted gives a negative result: 5 after 120 is -115.
std::int32_t saturating_sub(std::int32_t newer, std::int32_t older) {
    std::int64_t difference = static_cast<std::int64_t>(newer) - older;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void handle_stream_quality_impl(obs_data_t* reply) {
    obsdata::set_bool(reply, "ok", true);
    Configured figures = configured();
    // An unknown bitrate is sent as 0 and an unknown encoder as an empty string, so these keys are
    // present in every reply.
    obsdata::set_int(reply, "configured_video_kbps", figures.video_kbps.value_or(0));
    obsdata::set_int(reply, "configured_audio_kbps", figures.audio_kbps.value_or(0));
    obsdata::set_string(reply, "encoder", figures.encoder.value_or(""));
    std::optional<Quality> quality;
    {
        // Both locks are held only while the figures are computed; the reply is filled after they
        // are released.
        std::lock_guard hold(PROBE_LOCK);
        if (PROBE) {
            std::lock_guard window_hold(PROBE->window->lock);
            quality = quality_of(PROBE->window->ticks);
        }
    }
    if (!quality) {
        obsdata::set_bool(reply, "sampled", false);
        return;
    }
    obsdata::set_bool(reply, "sampled", true);
    obsdata::set_int(reply, "kbps_mean", saturating_whole(quality->kbps_mean));
    // Fractions go out as whole percentages: a jitter of 0.127 becomes 12.
    obsdata::set_int(reply, "jitter_pct", saturating_whole(quality->jitter * 100.0));
    obsdata::set_int(reply, "stalls", quality->stalls);
    obsdata::set_int(reply, "buckets", quality->buckets);
    obsdata::set_int(reply, "congestion_peak_pct", saturating_whole(quality->congestion_peak * 100.0f));
    obsdata::set_int(reply, "congestion_mean_pct", saturating_whole(quality->congestion_mean * 100.0f));
    obsdata::set_int(reply, "dropped_delta", quality->dropped_delta);
    obsdata::set_int(reply, "total_delta", quality->total_delta);
    obsdata::set_int(reply, "score", quality->score());
}

}  // namespace

std::int64_t saturating_whole(double value) {
    if (std::isnan(value)) return 0;
    // The literal rounds to 2 to the power 63 as a double, one above the largest int64, so values
    // from there up must be caught before the cast, which would be undefined for them.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Turns neighbouring ticks into one rate per interval, then derives mean, jitter, stalls and
// congestion. The counter deltas compare only the first and last tick.
std::optional<Quality> quality_of(std::span<const Tick> window) {
    if (window.size() <= 2) return std::nullopt;
    std::vector<double> rates;
    std::vector<bool> stalled;
    for (std::size_t i = 1; i < window.size(); ++i) {
        const Tick& previous = window[i - 1];
        const Tick& current = window[i];
        double dt = std::chrono::duration<double>(current.at - previous.at).count();
        // Two ticks with the same time would divide by zero, so the pair yields neither a rate nor
        // a stall flag; both vectors stay the same length.
        if (dt <= 0) continue;
        stalled.push_back(current.bytes <= previous.bytes);
        // A byte counter that went back counts as no growth; the unsigned subtraction would
        // otherwise wrap to a huge rate.
        std::uint64_t grown = current.bytes > previous.bytes ? current.bytes - previous.bytes : 0;
        // Bytes to kilobits per second: 75000 bytes in 0.1 s is 600000 bits, or 6000 kbps.
        rates.push_back(static_cast<double>(grown) * 8.0 / dt / 1000.0);
    }
    if (rates.empty()) return std::nullopt;
    Quality q;
    double sum = 0;
    for (double rate : rates) sum += rate;
    q.kbps_mean = sum / static_cast<double>(rates.size());
    // Jitter is the standard deviation divided by the mean, so it has no unit. With a mean of 0 it
    // stays 0 and the division is skipped.
    if (q.kbps_mean > 0) {
        double squares = 0;
        for (double rate : rates) squares += (rate - q.kbps_mean) * (rate - q.kbps_mean);
        q.jitter = std::sqrt(squares / static_cast<double>(rates.size())) / q.kbps_mean;
    }
    q.buckets = static_cast<std::uint32_t>(rates.size());
    std::uint32_t run = 0;
    // Runs one step past the end so that a run reaching the last interval is closed and counted
    // too.
    for (std::size_t i = 0; i <= stalled.size(); ++i) {
        if (i < stalled.size() && stalled[i]) {
            ++run;
            continue;
        }
        // A single interval without growth is ignored. Flags 1,0,1,1,1 give runs of 1 and 3, so
        // stalls becomes 3.
        if (run >= 2) q.stalls += run;
        run = 0;
    }
    float congestion_sum = 0;
    for (const Tick& tick : window) {
        if (!std::isnan(tick.congestion)) q.congestion_peak = std::max(q.congestion_peak, tick.congestion);
        congestion_sum += tick.congestion;
    }
    q.congestion_mean = congestion_sum / static_cast<float>(window.size());
    q.dropped_delta = saturating_sub(window.back().dropped, window.front().dropped);
    q.total_delta = saturating_sub(window.back().total, window.front().total);
    return q;
}

// Takes off up to 100 points for stalls, 30 for jitter (full at 1.5) and 20 for peak congestion.
// With 2 stalls in 20 buckets, jitter 0.3 and peak 0.5 that is 10 + 6 + 10, so the score is 74.
// The clamp keeps the sum within 0 to 100 before the narrowing cast.
std::uint8_t Quality::score() const {
    if (buckets == 0) return 100;
    double stall_term = static_cast<double>(stalls) / static_cast<double>(buckets) * 100.0;
    double jitter_term = std::min(jitter, 1.5) / 1.5 * 30.0;
    double congestion_term = std::min(static_cast<double>(congestion_peak), 1.0) * 20.0;
    double s = std::clamp(100.0 - (congestion_term + (stall_term + jitter_term)), 0.0, 100.0);
    return static_cast<std::uint8_t>(s);
}

// A second call while a probe exists does nothing.
void start() {
    std::lock_guard hold(PROBE_LOCK);
    if (PROBE) return;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto window = std::make_shared<Window>();
    std::thread sampler([stop, window] {
        pthread_setname_np(pthread_self(), "korvane-stream-probe");
        while (!stop->load()) {
            std::this_thread::sleep_for(100ms);
            // Checked again after the sleep, so a stop during the pause ends the thread without
            // one more sample.
            if (stop->load()) return;
            metering::ffi_guard("stream_probe::sample", [&] { sample_once(*window); });
        }
    });
    PROBE = Probe{stop, window, std::move(sampler)};
}

// Takes the probe out under the lock but joins outside it, so a quality request isn't held up by
// the join; it finds no probe and reports sampled as false. The join waits for the rest of a pause
// or sample. Calling it twice is harmless.
void shutdown() {
    std::optional<Probe> probe;
    {
        std::lock_guard hold(PROBE_LOCK);
        probe.swap(PROBE);
    }
    if (!probe) return;
    probe->stop->store(true);
    if (probe->sampler.joinable()) probe->sampler.join();
}

void handle_stream_quality(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stream_quality", [&] { handle_stream_quality_impl(reply); });
}

}  // namespace stream_probe
