/*
 * Carries a run from click to answer: start stores it, accepted gives it the plugin's probe id,
 * and finished matches the result by that id and the input.
 */
#include "app/audio/set_level_runs.h"

#include "app/audio/set_level.h"

namespace app {

void SetLevelRuns::start(const ShotId& shot, std::string input, std::string device,
                         std::chrono::steady_clock::time_point now) {
    // Replacing the whole entry also drops the old probe id, so a late result for the earlier
    // listen no longer matches.
    runs[shot] = SetLevelRun{now, std::move(input), std::move(device), std::nullopt, std::nullopt};
}

std::optional<ShotId> SetLevelRuns::accepted(const std::string& input, std::optional<std::uint64_t> probe_id,
                                             const std::optional<std::string>& error) {
    SetLevelRun* waiting = nullptr;
    ShotId shot;
    // The map is ordered by shot, not by time, so start times are compared to find the oldest.
    for (auto& [id, run] : runs)
        if (run.input == input && run.listening() && !run.probe_id && (!waiting || run.started < waiting->started)) {
            waiting = &run;
            shot = id;
        }
    if (!waiting) return std::nullopt;
    if (error) waiting->outcome = SetLevelOutcome{"Couldn't listen", *error};
    else waiting->probe_id = probe_id;
    return shot;
}

std::optional<SetLevelAnswer> SetLevelRuns::finished(const obs::InputProbeResult& result) {
    auto found = std::find_if(runs.begin(), runs.end(), [&](const auto& entry) {
        return entry.second.listening() && entry.second.probe_id == result.probe_id &&
               entry.second.input == result.input_name;
    });
    if (found == runs.end()) return std::nullopt;
    SetLevelAnswer answer{found->first, std::nullopt, 0};
    std::optional<double> loudness;
    if (result.loudness) {
        loudness = result.loudness->first;
        answer.heard_seconds = result.loudness->second;
    }
    const auto verdict = set_level_verdict(loudness, answer.heard_seconds);
    if (!verdict.gain_db) {
        found->second.outcome = SetLevelOutcome{verdict.title, verdict.detail};
        return answer;
    }
    // A gain implies a loudness, so it can be read here. The device is copied out before the erase
    // destroys the run.
    answer.level = show::Level{static_cast<float>(*verdict.gain_db), static_cast<float>(*loudness), found->second.device};
    runs.erase(found);
    return answer;
}

}  // namespace app
