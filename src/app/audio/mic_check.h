#pragma once
// The microphone check: what the companion plugin heard on an input for a moment, summed up as
// a verdict the operator can act on, and the checks the App keeps per shot until they answer.
#include "show_records/live/shot_id.h"
#include "obs/event_intake.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace app {

struct MicCheckStats {
    enum class Kind { NoFrames, Silence, Barely, OneChannel, Live } kind = Kind::NoFrames;
    float level = -100;  // the loudest RMS of the live channels, dB
    float peak = -100;   // the loudest peak of the live channels, dB
    bool loud = false;   // Live: the peak went above −24 dB
    bool left = false;   // OneChannel: the first channel is the live one
};

enum class MicTone { Plain, Ok, Warn };

struct MicVerdict {
    std::string headline;
    std::string detail;
    MicTone tone = MicTone::Plain;
};

// A channel is live when it is not all zeros (below 0.999 of its samples) and above −99 dB RMS.
MicCheckStats mic_check_stats(const obs::InputProbeResult& result);
MicVerdict mic_check_verdict(const MicCheckStats& stats, bool mono);
// The status line announcing a result: "Mic check on "{}": ✓ {}." with the loudness and range
// the result carries.
std::string mic_check_announcement(const std::string& shot_name, const obs::InputProbeResult& result, bool mono);

// One shot's check: pending (with the plugin's id once it accepted), failed, or done.
struct MicCheck {
    enum class State { Pending, Failed, Done } state = State::Pending;
    std::string input;  // the OBS input it listens to
    std::optional<std::uint64_t> probe_id;
    std::chrono::steady_clock::time_point started{};
    std::string failure;
    std::optional<obs::InputProbeResult> result;
    std::chrono::steady_clock::time_point arrived{};
};

struct MicChecks {
    std::map<ShotId, MicCheck> checks;
    std::map<ShotId, std::string> devices;  // the device each shot's last check ran on
    std::map<std::string, bool> input_mono; // the plugin's force-mono flag per input

    // A new check of the shot replaces the old one, whatever its state.
    void start(const ShotId& shot, std::string input, std::string device, std::chrono::steady_clock::time_point now);
    // The plugin accepted (an id) or refused (an error) the check of `input` still waiting for
    // its id; answers the shot when one was waiting.
    std::optional<ShotId> accepted(const std::string& input, std::optional<std::uint64_t> probe_id,
                                   const std::optional<std::string>& error);
    // Whether a check on `input` still waits for the plugin's id.
    bool waits_for_id(const std::string& input) const;
    // The result goes to the pending check with its id, else to the one on its input that has no
    // id yet; anything else (a stale id, an input no check listens to) is dropped: none.
    std::optional<ShotId> finished(const obs::InputProbeResult& result, std::chrono::steady_clock::time_point now);
};

}  // namespace app
