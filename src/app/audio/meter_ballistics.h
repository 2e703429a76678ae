#pragma once
// The meter smoothing every level meter goes through: the bar rises at once and falls at the
// chosen decay rate; a peak-hold line stays for 0.4 s and then falls at 40 dB per second.
#include "settings/meter_decay.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace app {

struct MeterLevels {
    float shown_db = -60.0f;
    float peak_db = -60.0f;
};

class MeterBallistics {
public:
    using Clock = std::chrono::steady_clock;

    // Takes the meter's new level and answers the level to draw and the peak-hold level.
    MeterLevels update(std::string_view meter, settings::MeterDecay decay, float level_db, Clock::time_point now);
    void forget(std::string_view meter);

private:
    struct State {
        MeterLevels levels;
        Clock::time_point updated;
        Clock::time_point peak_at;
    };
    std::map<std::string, State, std::less<>> meters_;
};

// The smoothing of the application's meters, on the main thread, timed now.
MeterLevels meter_ballistics(std::string_view meter, settings::MeterDecay decay, float level_db);

}  // namespace app
