/*
 * Keeps a state per meter name and moves its bar and peak line by the time passed between updates,
 * so for gaps up to half a second the fall speed doesn't depend on the frame rate.
 */
#include "app/audio/meter_ballistics.h"

#include <algorithm>

namespace app {
namespace {

constexpr float floor_db = -60.0f;
constexpr float max_elapsed_s = 0.5f;
constexpr float peak_hold_s = 0.4f;
constexpr float peak_fall_db_per_s = 40.0f;

float seconds(MeterBallistics::Clock::duration d) { return std::chrono::duration<float>(d).count(); }

}  // namespace

MeterLevels MeterBallistics::update(std::string_view meter, settings::MeterDecay decay, float level_db,
                                    Clock::time_point now) {
    auto it = meters_.find(meter);
    if (it == meters_.end())
        it = meters_.emplace(std::string(meter), State{{floor_db, floor_db}, now, now}).first;
    State& s = it->second;

    // A meter not updated for 3 s falls by only half a second's worth, and a time earlier than the
    // last one counts as no time.
    float elapsed = std::clamp(seconds(now - s.updated), 0.0f, max_elapsed_s);
    if (level_db >= s.levels.shown_db)
        s.levels.shown_db = level_db;
    else
        s.levels.shown_db = std::max(level_db, s.levels.shown_db - settings::decay_rate_db_per_s(decay) * elapsed);

    if (level_db >= s.levels.peak_db) {
        s.levels.peak_db = level_db;
        s.peak_at = now;
    } else if (seconds(now - s.peak_at) > peak_hold_s) {
        // Falls by the time since the last update, not since the hold ended: 0.1 s takes a −6 dB
        // peak to −10 dB, or to the level if that is higher.
        s.levels.peak_db = std::max(level_db, s.levels.peak_db - peak_fall_db_per_s * elapsed);
    }
    s.updated = now;
    return s.levels;
}

void MeterBallistics::forget(std::string_view meter) {
    if (auto it = meters_.find(meter); it != meters_.end()) meters_.erase(it);
}

// Callers share one map, so two meters drawn under the same name would move each other's bar.
MeterLevels meter_ballistics(std::string_view meter, settings::MeterDecay decay, float level_db) {
    static MeterBallistics meters;
    return meters.update(meter, decay, level_db, MeterBallistics::Clock::now());
}

}  // namespace app
