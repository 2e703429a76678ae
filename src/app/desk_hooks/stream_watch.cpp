/*
 * Turns an OBS statistics answer into a plain sample and folds it into the desk's StreamWatch,
 * which yields the render, encode and upload figures. Parsing leaves the watch alone;
 * take_stats_sample measures against the counters of the sample before and only then replaces
 * them, so samples have to come in time order, once each. The stream output's counters and
 * congestion are read from the watch, not from the sample, so they must be up to date there before
 * the call.
 */
#include "app/desk_hooks/stream_watch.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr std::size_t render_load_samples = 15;
constexpr std::size_t stage_figure_samples = 90;

// A missing, non-numeric, negative or NaN member reads 0. The value is capped before the cast,
// because converting a double too large for 32 bits is undefined.
std::uint32_t stats_counter(const nlohmann::json& stats, const char* key) {
    auto found = stats.find(key);
    if (found == stats.end() || !found->is_number()) return 0;
    const double value = found->get<double>();
    if (!(value > 0)) return 0;
    return static_cast<std::uint32_t>(std::min<double>(value, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<double> stats_figure(const nlohmann::json& stats, const char* key) {
    auto found = stats.find(key);
    if (found == stats.end() || !found->is_number()) return std::nullopt;
    const double value = found->get<double>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Takes its own copy, since sorting would upset the caller's order of arrival. The deque must not
// be empty: for an even count the two middle values are averaged, so 10, 20, 30, 90 gives 25.
double median_of(std::deque<double> values) {
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Percent of the frames since the previous counters that were lost; none without frames.
template <typename N>
std::optional<double> loss_percent(std::optional<N> prev_skipped, std::optional<N> prev_total, N skipped, N total) {
    // A total that stands still or has fallen back, as when a counter restarts, gives no figure;
    // this also keeps the unsigned subtraction from wrapping and the division from zero. From 10
    // of 1000 to 13 of 1100, 3 of 100 frames were lost: 3 percent.
    if (!prev_skipped || !prev_total || total <= *prev_total) return std::nullopt;
    const double lost = skipped > *prev_skipped ? static_cast<double>(skipped - *prev_skipped) : 0.0;
    return lost / static_cast<double>(total - *prev_total) * 100.0;
}

template <typename N>
std::uint64_t increase(std::optional<N> previous, N now) {
    return previous && now > *previous ? static_cast<std::uint64_t>(now - *previous) : 0;
}

}  // namespace

StatsSample stats_sample_of(const nlohmann::json& stats) {
    StatsSample sample;
    if (!stats.is_object()) return sample;
    sample.cpu_usage = stats_figure(stats, "cpuUsage").value_or(0);
    sample.active_fps = stats_figure(stats, "activeFps").value_or(0);
    sample.render_ms = stats_figure(stats, "averageFrameRenderTime");
    sample.disk_mb = stats_figure(stats, "availableDiskSpace");
    sample.memory_mb = stats_figure(stats, "memoryUsage").value_or(0);
    sample.render_skipped = stats_counter(stats, "renderSkippedFrames");
    sample.render_total = stats_counter(stats, "renderTotalFrames");
    sample.output_skipped = stats_counter(stats, "outputSkippedFrames");
    sample.output_total = stats_counter(stats, "outputTotalFrames");
    return sample;
}

// Times must not run backwards, as old entries are dropped from the front only. An entry exactly
// 30 s old still counts.
double lowest_recent_fps(std::deque<std::pair<Clock::time_point, double>>& recent, Clock::time_point now, double fps) {
    constexpr auto kept = std::chrono::seconds(30);
    recent.emplace_back(now, fps);
    while (!recent.empty() && now - recent.front().first > kept) recent.pop_front();
    double lowest = fps;
    for (const auto& [at, rate] : recent) lowest = std::min(lowest, rate);
    return lowest;
}

StageReading take_stats_sample(StreamWatch& watch, const StatsSample& sample, double configured_fps, bool streaming,
                               bool recording, const std::optional<WindowLoss>& window) {
    StageReading reading;
    const double fps = configured_fps > 0 ? configured_fps : sample.active_fps;
    if (sample.render_ms) {
        if (auto load = render_load(*sample.render_ms, fps)) {
            watch.render_load.push_back(*load);
            while (watch.render_load.size() > render_load_samples) watch.render_load.pop_front();
            watch.last_render_ms = sample.render_ms;
        }
    }
    if (!watch.render_load.empty()) reading.render = render_figure(median_of(watch.render_load));
    // A window of zero seconds leaves encode and upload absent; it doesn't fall back to the
    // counters below.
    if (window) {
        if (window->secs > 0 && (streaming || recording)) reading.encode = encode_figure(window->encode_pct);
        if (window->secs > 0 && streaming) reading.upload = upload_figure(window->net_drop_pct, window->congestion);
    } else if (streaming || recording) {
        auto encode_loss = loss_percent(watch.prev_output_skipped, watch.prev_output_total, sample.output_skipped,
                                        sample.output_total);
        if (encode_loss) reading.encode = encode_figure(*encode_loss);
        if (streaming) {
            auto output_loss = loss_percent(watch.prev_stream_skipped, watch.prev_stream_total, watch.stream_skipped,
                                            watch.stream_total);
            // With no new stream frames but a known encode loss, the upload is still judged, on
            // congestion with a drop of 0.
            if (output_loss || encode_loss) reading.upload = upload_figure(output_loss.value_or(0), watch.congestion);
        }
    }
    // Has to come before the previous counters are replaced below. Those are replaced on idle
    // samples too, so the first sample of a stream has a recent one to be measured from.
    reading.lost = increase(watch.prev_output_skipped, sample.output_skipped) +
                   increase(watch.prev_stream_skipped, watch.stream_skipped);
    watch.prev_output_skipped = sample.output_skipped;
    watch.prev_output_total = sample.output_total;
    watch.prev_stream_skipped = watch.stream_skipped;
    watch.prev_stream_total = watch.stream_total;
    watch.stage_figures.push_back(reading);
    while (watch.stage_figures.size() > stage_figure_samples) watch.stage_figures.pop_front();
    if (streaming) ++watch.stream_samples;
    return reading;
}

// Cut off, not rounded: an offset of 3723450 ms gives 3723 s and tenth 4, so "01:02:03.4". Without
// an offset no tenths are shown.
std::string recording_offset_text(std::optional<std::uint64_t> offset_ms, std::uint64_t recording_secs) {
    const std::uint64_t secs = offset_ms ? *offset_ms / 1000 : recording_secs;
    auto text = fmt::format("{:02}:{:02}:{:02}", secs / 3600, secs / 60 % 60, secs % 60);
    if (offset_ms) text += fmt::format(".{}", *offset_ms / 100 % 10);
    return text;
}

}  // namespace app
