/*
 * Replays recorded statistics line by line through the App's own health and figure functions, with
 * each sample's "t" standing in for the clock. Each line refreshes the watch, then adds a health
 * sample, a reading and a dip update to one growing StatsReplay, which the callback sees after
 * each line. The first bad line ends the replay with an error.
 */
#include "stats_replay.h"

#include "json/json.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <sstream>

namespace {

// Missing, non-numeric, zero and negative values give 0; fractions are cut, so 12.7 gives 12.
std::uint64_t replay_counter(const nlohmann::json& line, const char* key) {
    auto found = line.find(key);
    return found != line.end() && found->is_number() && found->get<double>() > 0
               ? static_cast<std::uint64_t>(found->get<double>())
               : 0;
}

}  // namespace

korvane::Result<StatsReplay> replay_stats(const std::string& text, double fps,
                                          const std::function<void(double t, const StatsReplay&)>& after_each) {
    const std::chrono::steady_clock::time_point start{};
    StatsReplay r;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Blank lines are skipped but still counted, so the number in an error matches the line in
        // the text.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto value = json::parse(line);
        if (!value || !value->is_object() || !value->contains("t") || !(*value)["t"].is_number())
            return korvane::fail(fmt::format("line {} is not a sample with a \"t\"", number));
        const double t = (*value)["t"].get<double>();
        const auto at = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(t));
        r.watch.stream_bytes = replay_counter(*value, "streamBytes");
        r.watch.stream_skipped = replay_counter(*value, "streamDroppedFrames");
        r.watch.stream_total = replay_counter(*value, "streamTotalFrames");
        r.watch.congestion = value->value("congestion", 0.0);
        const bool recording = value->value("recording", false);
        const auto sample = app::stats_sample_of(*value);
        r.watch.last_stats = sample;
        r.stats.push_sample(app::health_sample(sample, r.watch, at, true, recording));
        // Comes after push_sample, so that window_loss sees statistics which already include this
        // sample.
        const auto reading = app::take_stats_sample(r.watch, sample, fps, true, recording, app::window_loss(r.stats));
        r.stats.push_reading(app::figure_reading(reading));
        r.dips.update(app::figure_reading(reading), t);
        if (after_each) after_each(t, r);
    }
    // Text that is empty or holds only blank lines ends here.
    if (r.stats.samples.empty()) return korvane::fail("no samples");
    return r;
}
