#pragma once
// What OBS and the companion plugin report of the inputs' sound: each input's level, its
// left/right balance, when it was last loud, and whether the plugin's reports are coming.
#include "app/status_line.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct LevelReports {
    std::map<std::string, float> input_levels;  // dB
    std::map<std::string, Clock::time_point> input_level_at;
    // Left and right, each in dB relative to the input's level (−100..0).
    std::map<std::string, std::pair<float, float>> input_balance;
    std::map<std::string, std::pair<float, Clock::time_point>> last_loud;  // above −20 dB
    bool companion_answered = false;
    bool levels_lost = false;  // the plugin's reports stopped
    std::optional<Clock::time_point> last_levels_at;
};

// Applies the plugin's "audio_levels" event data; true when the reports were lost and came back.
// Entries after the first one without a name are not read.
bool take_plugin_levels(LevelReports& reports, const nlohmann::json& event_data, Clock::time_point now);
// The plugin's reports count as stopped when it has reported in this connection, a sounding shot
// is staged and none came for 3 s; true in the frame they first count as stopped.
bool levels_went_stale(LevelReports& reports, bool sound_staged, Clock::time_point now);
// OBS's own input meters: (input, dB) pairs.
void take_input_levels(LevelReports& reports, const std::vector<std::pair<std::string, float>>& levels,
                       Clock::time_point now);

}  // namespace app
