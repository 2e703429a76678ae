#pragma once
// The Preflight's audio self-test without the App: its record, the rows it starts with, one step
// of its state machine over what the frame read of OBS, the summary under the rows and the reason
// a Preview level never came. The App (audio_self_test_link.cpp) reads the facts and carries out
// what a step asks: staging the tone shot in Preview, or removing the test's layer.
#include "app/desk_hooks/status_checks.h"
#include "show_records/live/shot_id.h"
#include "app/status_line.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class SelfTestPhase : std::uint8_t { WaitInput, Stage, WaitLevel, WaitNdi, Cleanup, Done };

// The rows, in order.
enum SelfTestRow : std::size_t {
    tone_row = 0,
    input_row,
    staged_row,
    level_row,
    ndi_row,
    monitoring_row,
    program_row,
    self_test_rows
};

struct AudioSelfTest {
    SelfTestPhase phase = SelfTestPhase::WaitInput;
    Clock::time_point phase_started{};
    std::vector<StatusCheck> results;
    std::size_t test_layer = 0;  // where the layer was added; the shot's identity finds it again
    ShotId test_shot{};
    std::string test_input;  // the tone shot's OBS input
    bool running() const { return phase != SelfTestPhase::Done; }
};

namespace self_test_texts {
inline constexpr const char* not_connected = "Connect to OBS before running the audio self-test.";
inline constexpr const char* layer_name = "🔊 Audio Self-Test";
inline constexpr const char* shot_name = "Test Tone";
inline constexpr const char* heading = "Preview Audio Test";
inline constexpr const char* about =
    "Stages a real 1kHz tone shot in Preview and reports how far its audio actually gets. Preview only — nothing goes "
    "live, so this can't disturb a show in progress.";
inline constexpr const char* run_test = "▶ Run Test";
}  // namespace self_test_texts

// A level counts when it is above this, strictly.
inline constexpr float self_test_level_db = -50.0f;

// The seven rows as a test starts; the level row says it needs the plugin when it never reported.
std::vector<StatusCheck> self_test_start_rows(bool plugin_seen);

// What the frame read for one step.
struct SelfTestFacts {
    Clock::time_point now{};
    bool shot_found = false;  // the tone shot is still in the show
    bool created = false;     // OBS reported it made
    bool plugin_seen = false;
    std::optional<float> input_level;  // the tone input's level in the plugin's reports
    bool ndi_receiver = false;         // a receiver on Preview's NDI output exists
    std::optional<float> ndi_level;
};

enum class SelfTestAction : std::uint8_t { None, Stage, Cleanup };

// Advances the test by at most one phase; `no_level_reason` is asked only when the level row
// fails. Stage and Cleanup are carried out by the caller in this frame.
SelfTestAction advance_self_test(AudioSelfTest& test, const SelfTestFacts& facts,
                                 const std::function<std::string()>& no_level_reason);

// The line under a finished test's rows and its colour (0xRRGGBB).
struct SelfTestSummary {
    std::string text;
    unsigned colour = 0;
    bool operator==(const SelfTestSummary&) const = default;
};
SelfTestSummary self_test_summary(const LightCounts& counts);

// Why no level came: the plugin silent, the tone file's size (none: missing or unreadable), and
// how many other inputs meter above −50 dB now.
std::string self_test_no_level_reason(bool plugin_seen, std::optional<std::uintmax_t> tone_bytes, std::size_t others);

// "ok", "warning", "failed", "checking" or "neutral".
std::string_view check_state_name(const CheckState& state);

}  // namespace app
