#pragma once
// Set level: an 8 s listen to a live sound by the companion plugin, then the trim that brings it
// to the show's standard loudness. One run per shot; a new click replaces the shot's run.
#include "show_records/live/shot_id.h"
#include "obs/event_intake.h"
#include "obs/plugin_commands.h"
#include "show_records/level.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace app {

// The plugin's long check.
inline constexpr std::uint32_t set_level_listen_ms = obs::long_mic_check_ms;

struct SetLevelOutcome {
    std::string headline;
    std::string detail;
};

struct SetLevelRun {
    std::chrono::steady_clock::time_point started;
    std::string input;   // the OBS input listened to
    std::string device;  // what the level is measured for
    std::optional<std::uint64_t> probe_id;  // once the plugin accepted the listen
    std::optional<SetLevelOutcome> outcome;  // none while listening
    bool listening() const { return !outcome.has_value(); }
};

// What a finished listen gives: a level to store on the shot, or the outcome the run keeps.
struct SetLevelAnswer {
    ShotId shot;
    std::optional<show::Level> level;
    float heard_seconds = 0;
};

struct SetLevelRuns {
    std::map<ShotId, SetLevelRun> runs;
    // Runs started from the "Level the show's sound" window: their fader goes back to 0 dB.
    std::set<ShotId> from_window;
    // Inputs the operator skipped in that window.
    std::set<std::string> skipped;
    bool window_open = false;

    void start(const ShotId& shot, std::string input, std::string device, std::chrono::steady_clock::time_point now);
    // The plugin accepted (an id) or refused (an error) a listen on `input`: the oldest run on it
    // still waiting for its id takes it; a refusal finishes that run with "Couldn't listen".
    std::optional<ShotId> accepted(const std::string& input, std::optional<std::uint64_t> probe_id,
                                   const std::optional<std::string>& error);
    // A probe result with a run's id: that run's answer. A level leaves the run out of the map;
    // anything else finishes it with the outcome's texts. Results of no run: none.
    std::optional<SetLevelAnswer> finished(const obs::InputProbeResult& result);
};

}  // namespace app
