#pragma once
// "Level the show's sound": every live sound of the show (sound shots on a device, cameras'
// paired microphones), one row per OBS input, each brought to the show's standard loudness by
// Set level, one at a time.
#include "app/audio/set_level_runs.h"
#include "settings/meter_decay.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ShowModel;

enum class LevelTone : std::uint8_t { Plain, Ok, Warn };

struct LevelRow {
    std::string name;   // the shots that share the input, as the rows name them
    std::string input;  // the OBS input, the key of its meter reading
    ShotId shot_id;     // the first shot that uses the input
    std::optional<float> trim;  // the shot's trim when it was measured for its current device
    std::string label;
    LevelTone tone = LevelTone::Warn;
    std::string hover;
    bool listening = false;
};

// The rows in layer order, shot order within a layer; each input once.
std::vector<LevelRow> level_rows(const ShowModel& model, const SetLevelRuns& runs,
                                 std::chrono::steady_clock::time_point now);
// The first row (in list order) that is warn and not skipped.
std::optional<std::size_t> next_row_to_level(const std::vector<LevelRow>& rows, const std::set<std::string>& skipped);

struct LevelWindowInputs {
    std::vector<LevelRow> rows;
    const std::set<std::string>* skipped = nullptr;
    std::map<std::string, float> readings;  // dB per input, when it sounds now
    settings::MeterDecay meter = settings::MeterDecay::Fast;
};
struct LevelWindowOutputs {
    std::optional<ShotId> set_level;
    std::optional<std::string> skip;
};

namespace ui {
// The window's body.
void level_window_body(const LevelWindowInputs& inputs, LevelWindowOutputs& outputs);
// The window's width: 620 points, or what a row needs in this screen's fonts when that is more.
float level_window_width();
// One bar meter, 8 points high: −60 dB empty, 0 dB full, red above −3, yellow above −12, a white
// peak line; its smoothing kept under "vu_meter" and `key`.
void vu_meter(const std::string& key, settings::MeterDecay style, float width, std::optional<float> level_db);
}  // namespace ui

}  // namespace app
