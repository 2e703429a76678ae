#pragma once
// What OBS reports of the show's media inputs: each one's play position, length and state (asked
// every second for what is staged), and settings that drifted from the show (asked every 15 s),
// which are put back on inputs off air and kept, uncorrected, for inputs on air.
#include "app/show/show_model.h"
#include "obs/shot_input_settings.h"
#include "obs/ui_event.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct MediaPlayStatus {
    std::optional<std::uint64_t> cursor_ms;
    std::optional<std::uint64_t> duration_ms;
    std::uint8_t state = 0;  // 1 playing, 2 paused, 3 ended, 0 any other
};

// One setting of one input that OBS holds otherwise than the show.
struct DriftRecord {
    std::string input;
    std::string in_show;
    std::string in_obs;
    std::string key;  // "file", "looping", "hold_last_frame", "monitoring", "volume" or "muted"
};

// The App's part: what OBS reported, and when the frame last asked.
struct MediaReports {
    std::map<std::string, MediaPlayStatus> media_status;              // by input name
    std::map<std::string, std::vector<DriftRecord>> on_air_drift;     // not corrected while on air
    std::optional<std::chrono::steady_clock::time_point> media_polled_at;
    std::optional<std::chrono::steady_clock::time_point> drift_requested_at;
    std::optional<std::chrono::steady_clock::time_point> audit_due_at;  // the audit after connecting
};

// What a drift report asks of the window: the log lines, the on-air drifts kept, and for each
// off-air input of a shot the keys to put back.
struct DriftHandling {
    std::vector<std::string> log_lines;
    std::map<std::string, std::vector<DriftRecord>> on_air;
    std::vector<std::pair<std::string, std::vector<std::string>>> resync;
};
DriftHandling handle_drift(const ShowModel& show, const std::vector<obs::ui_event::DriftEntry>& entries);

// The shot settings OBS is to hold for an input: the first shot with that input name, in its
// OBS-ready form; none when no shot has it.
std::optional<obs::ShotInputSettings> shot_by_input_name(ShowModel& show, const std::string& input);

// Whether the input's shot (the first with that input name) has a trim end that the play
// position has reached.
bool past_trim_end(const ShowModel& show, const std::string& input, std::uint64_t cursor_ms);

// The clips waiting in Preview (not on Program) that OBS last reported paused, each with its play
// position: an OBS started again puts them back standing there.
std::map<obs::ShotId, std::uint64_t> paused_preview_clips(const ShowModel& show,
                                                          const std::map<std::string, MediaPlayStatus>& status);

// A video shot, or a sound shot that plays a file.
bool plays_a_file(const Shot& shot);

// The settings OBS is to hold for a shot in its OBS-ready form (ShowModel::shot_for_obs).
obs::ShotInputSettings shot_input_settings_of(const Shot& ready);

// The shots the drift check and the audit look at: every video shot and every audio shot that
// plays a file, in row order, one per input name.
std::vector<obs::ShotInputSettings> media_shot_settings(ShowModel& show);

}  // namespace app
