#pragma once
// What a shot's Level section says about its sound: the microphone check, why the stream would
// not hear it, when its input last reached a speaking level, and whether it is levelled.
#include "app/audio/mic_check.h"
#include "app/audio/set_level_runs.h"
#include "show_records/live/layers.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct ShotAudioStatus {
    std::string check_headline;  // empty: nothing to say
    std::string check_detail;
    MicTone check_tone = MicTone::Plain;
    std::vector<std::pair<std::string, std::string>> warnings;  // title, detail
    std::optional<std::string> last_heard;
    std::optional<std::string> level_headline;
    MicTone level_tone = MicTone::Plain;
    std::string level_detail;
    ShotId shot_id;
    bool is_live_input = false;  // offers "🎙 Check again"
    bool can_set_level = false;  // offers "🎚 Set level"
};

// What the status is made from, all read from the App.
struct ShotAudioFacts {
    const MicChecks* checks = nullptr;
    const SetLevelRuns* runs = nullptr;
    // Input → peak dB and when it last went above −20 dB.
    const std::map<std::string, std::pair<float, std::chrono::steady_clock::time_point>>* last_loud = nullptr;
    float program_out_db = 0;
    float preview_out_db = 0;
    // The show's files: measured loudness, and ffmpeg's words where measuring failed.
    const std::map<std::string, float>* file_heard = nullptr;
    const std::map<std::string, std::string>* file_failures = nullptr;
    const std::set<std::string>* file_asked = nullptr;   // files given to ffmpeg to measure
    const std::set<std::string>* file_silent = nullptr;  // measured, with no audible sound
    std::chrono::steady_clock::time_point now{};
};

// "{}s" below a minute, whole minutes "{}min" below an hour, else whole hours "{}h".
std::string age_text(long long seconds);
// A sound shot on a microphone or system sound, or a camera with a paired microphone.
bool is_live_input(const Shot& shot);
// None for a kind without sound, or when nothing at all is to be shown.
std::optional<ShotAudioStatus> shot_audio_status(const Shot& shot, const ShotAudioFacts& facts);

}  // namespace app
