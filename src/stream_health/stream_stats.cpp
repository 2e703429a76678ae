/*
 * Turns a running series of OBS counters into a verdict on the last minute, and stage figures into
 * a list of dips. push_sample keeps a sliding window of samples, and window_rates compares its
 * oldest and newest entry, so the frame and byte counters have to be cumulative. The resulting
 * rates feed the running maxima and the episode list, which both survive an emptied window.
 * DipTracker works apart from this: update opens, extends and closes one dip per stage, and finish
 * hands them over sorted. headline and stage_dip_text only put results into words.
 */
#include "stream_health/stream_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>

namespace stream_health {

namespace {

constexpr std::chrono::seconds window_span{60};
constexpr std::size_t kept_readings = 90;
constexpr double measuring_below_secs = 20;

// Share of `total`'s growth that `skipped` grew by, in percent; 0 without growth.
double loss_pct(std::uint64_t skipped_q, std::uint64_t skipped_r, std::uint64_t total_q, std::uint64_t total_r) {
    if (total_r <= total_q) return 0;
    // A skipped counter that went down counts as no loss, because the unsigned difference would
    // wrap to a huge number. Skipped 100 to 103 with total 1000 to 1300 gives 3 / 300 * 100 = 1
    // percent.
    const double lost = skipped_r > skipped_q ? static_cast<double>(skipped_r - skipped_q) : 0.0;
    return lost / static_cast<double>(total_r - total_q) * 100.0;
}

// Keeps a running maximum. A NaN leaves it untouched, and both arguments must be of one type
// because T is deduced from each.
template <class T>
void raise(T& kept, T value) {
    if (!std::isnan(value) && value > kept) kept = value;
}

// The worse of the two signals decides: 0.5 percent drops with congestion 0.35 give 1, and 5
// percent drops give 2 at any congestion.
std::uint8_t upload_severity(double net_drop_pct, float congestion) {
    if (net_drop_pct >= 5 || congestion >= 0.6f) return 2;
    if (net_drop_pct >= 1 || congestion >= 0.3f) return 1;
    return 0;
}

}  // namespace

void StreamStats::push_sample(const StreamSample& sample) {
    // Emptying the window keeps counters from before and after a restart from being subtracted
    // from each other. The maxima and episodes stay.
    if (!samples.empty() && (sample.render_total_frames < samples.back().render_total_frames ||
                             sample.output_total_frames < samples.back().output_total_frames))
        samples.clear();  // OBS restarted: its counters began again
    // The sample goes in before the trimming, so front() exists and the loop stops at the latest
    // at this sample, whose age is 0. One exactly 60 seconds old stays.
    samples.push_back(sample);
    while (sample.taken_at - samples.front().taken_at > window_span) samples.pop_front();
    const auto rates = window_rates();
    // The maxima rise even while the verdict is still Measuring, so an early loss counts too.
    raise(worst_render_pct, rates.render_loss_pct);
    raise(worst_encode_pct, rates.encode_loss_pct);
    raise(worst_net_drop_pct, rates.net_drop_pct);
    raise(peak_cpu, rates.cpu_usage);
    raise(worst_congestion, rates.congestion);
    if (rates.severity != 2) return;
    const double peak = rates.verdict == StreamVerdict::RenderBehind   ? rates.render_loss_pct
                        : rates.verdict == StreamVerdict::EncodeBehind ? rates.encode_loss_pct
                                                                       : rates.congestion * 100.0;
    // Serious windows of one verdict share an entry even with milder ones between them, since
    // those return above without touching the list. Render losses of 6 and 9 percent around a fine
    // stretch leave one episode with peak 9.
    if (!episodes.empty() && episodes.back().verdict == rates.verdict) raise(episodes.back().peak, peak);
    else episodes.push_back({rates.verdict, peak});
}

WindowRates StreamStats::window_rates() const {
    WindowRates w;
    if (samples.empty()) return w;
    const auto& q = samples.front();
    const auto& r = samples.back();
    w.render_loss_pct = loss_pct(q.render_skipped_frames, r.render_skipped_frames, q.render_total_frames, r.render_total_frames);
    w.encode_loss_pct = loss_pct(q.output_skipped_frames, r.output_skipped_frames, q.output_total_frames, r.output_total_frames);
    w.net_drop_pct = loss_pct(q.stream_dropped_frames, r.stream_dropped_frames, q.stream_total_frames, r.stream_total_frames);
    w.window_secs = std::chrono::duration<double>(r.taken_at - q.taken_at).count();
    // A lone sample spans 0 seconds and leaves kbps at 0 instead of dividing by zero. 45,000,000
    // bytes over 60 seconds give 6000 kbps.
    if (w.window_secs > 0) {
        const double bytes = r.stream_bytes > q.stream_bytes ? static_cast<double>(r.stream_bytes - q.stream_bytes) : 0.0;
        w.kbps = bytes * 8 / w.window_secs / 1000;
    }
    w.congestion = r.congestion.value_or(0);
    w.cpu_usage = r.cpu_usage;
    w.active_fps = r.active_fps;
    w.free_disk_mb = r.free_disk_mb;
    w.recording = r.recording;
    // A short window still returns its rates, but with verdict Measuring and severity 0, so
    // push_sample records no episode from it.
    if (w.window_secs < measuring_below_secs) return w;
    const auto upload = upload_severity(w.net_drop_pct, w.congestion);
    // The first matching branch wins, however serious a later one would be: 1.2 percent render
    // loss with congestion 0.7 gives RenderBehind at severity 1. Free space of 0, the field's
    // default, does not count as a low disk.
    if (w.recording && w.free_disk_mb > 0 && w.free_disk_mb < 2048) {
        w.verdict = StreamVerdict::DiskLow;
        w.severity = w.free_disk_mb < 512 ? 2 : 1;
    } else if (w.render_loss_pct >= 1) {
        w.verdict = StreamVerdict::RenderBehind;
        w.severity = w.render_loss_pct >= 5 ? 2 : 1;
    } else if (w.encode_loss_pct >= 1) {
        w.verdict = StreamVerdict::EncodeBehind;
        w.severity = w.encode_loss_pct >= 5 ? 2 : 1;
    } else if (upload != 0) {
        w.verdict = StreamVerdict::UploadBehind;
        w.severity = upload;
    } else {
        w.verdict = StreamVerdict::Fine;
    }
    return w;
}

void StreamStats::push_reading(const FigureReading& reading) {
    readings.push_back(reading);
    while (readings.size() > kept_readings) readings.pop_front();
}

void DipTracker::update(const FigureReading& reading, double secs_since_start) {
    const std::optional<double> figures[3] = {reading.render, reading.encoder, reading.upload};
    constexpr Bottleneck parts[3] = {Bottleneck::Render, Bottleneck::Encode, Bottleneck::Upload};
    for (int i = 0; i < 3; ++i) {
        auto& open = open_[i];
        if (figures[i] && *figures[i] < 85) {
            if (open) {
                open->low = std::min(open->low, *figures[i]);
                // A reading counts as two seconds whatever time really passed, so secs is right
                // only if the caller keeps that pace. Render figures 80, 70, 90 make one dip with
                // low 70 and 4 seconds.
                open->secs += 2;
                open->frames_lost += reading.frames_lost;
            } else {
                open = Open{*figures[i], 2, reading.frames_lost, secs_since_start};
            }
        } else if (open) {
            // A missing figure ends the dip just as one of 85 or more does.
            closed_.push_back({parts[i], open->low, open->secs, open->frames_lost, open->at_secs});
            open.reset();
        }
    }
}

std::vector<DipRecord> DipTracker::finish() {
    constexpr Bottleneck parts[3] = {Bottleneck::Render, Bottleneck::Encode, Bottleneck::Upload};
    for (int i = 0; i < 3; ++i)
        if (auto& open = open_[i]) {
            closed_.push_back({parts[i], open->low, open->secs, open->frames_lost, open->at_secs});
            open.reset();
        }
    auto dips = std::exchange(closed_, {});
    // Among dips with equal losses the deeper one comes first; if the lows match too, the stable
    // sort keeps the order in which they closed.
    std::stable_sort(dips.begin(), dips.end(), [](const DipRecord& a, const DipRecord& b) {
        if (a.frames_lost != b.frames_lost) return a.frames_lost > b.frames_lost;
        return std::strong_order(a.low, b.low) < 0;
    });
    return dips;
}

std::string stage_dip_text(double low, double secs, std::uint64_t frames_lost) {
    const auto frames = frames_lost == 0   ? std::string("no frames lost")
                        : frames_lost == 1 ? std::string("1 frame lost")
                                           : fmt::format("{} frames lost", frames_lost);
    return fmt::format("dipped to {:.0f}% for {:.0f}s · {}", low, secs, frames);
}

// The switch has no default, so a compiler can warn about a verdict without a sentence. The empty
// string at the end covers values outside the enum.
std::string headline(const WindowRates& rates) {
    switch (rates.verdict) {
        case StreamVerdict::Measuring: return "Measuring stream health…";
        case StreamVerdict::Fine: return "Stream health: nothing is behind.";
        case StreamVerdict::RenderBehind:
            return fmt::format("Your GPU is behind — {:.1f}% of frames lost rendering. This affects the preview and "
                               "the recording as well as viewers.",
                               rates.render_loss_pct);
        case StreamVerdict::EncodeBehind:
            return fmt::format("Your encoder is behind — {:.1f}% of frames dropped encoding. Viewers and the "
                               "recording see this; your preview will look fine.",
                               rates.encode_loss_pct);
        case StreamVerdict::UploadBehind:
            return fmt::format("Your upload is behind — congestion {:.0f}%, sending {:.0f} kbps. Viewers see this; "
                               "your recording is unaffected.",
                               rates.congestion * 100.0, rates.kbps);
        case StreamVerdict::DiskLow:
            return fmt::format("Running out of room to record — {:.1f} GB left. Viewers see nothing wrong; the file "
                               "you are writing is what is at risk.",
                               rates.free_disk_mb / 1024);
    }
    return {};
}

}  // namespace stream_health
