#pragma once
// The audio steps of a scripted show (the developer tool's scenarios and the end-to-end tests):
// {"volume": [row, shot, gain]}, {"mute": [row, shot]}, {"solo": [row, shot, side]},
// {"background_gain": g}, {"monitor_preview": bool}, {"move_channel": [row, up]},
// {"global_filter": CHANGE}, {"layer_filter": [row, CHANGE]} with CHANGE one filter change in
// its JSON form (audio_filters.h). A layer filter step opens that layer's panel first.
#include "app/audio/audio_desk.h"
#include "base/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

// Runs the step when it is an audio step; false when it is not one.
korvane::Result<bool> run_audio_step(AudioDesk& audio, ShowModel& model, StagingPort& desk, const std::string& name,
                                     const nlohmann::json& value);
// What a step reports of the audio: the channel line, and the open layer panel's list.
std::vector<std::string> audio_step_lines(const AudioDesk& audio);
// Every OBS input that carries a shot's sound, once, in row order.
std::vector<std::string> show_audio_inputs(const ShowModel& model);

}  // namespace app
