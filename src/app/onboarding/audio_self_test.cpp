/*
 * Builds the result rows of the Preview audio test, moves the test from phase to phase, and words
 * its outcome. Each step works on facts the caller has already gathered and hands back an action,
 * so nothing here touches OBS or the show itself. Phases run from waiting for the input, through
 * staging and the level waits, to cleanup, and a shot that disappears before the NDI wait leads
 * straight to cleanup. Row positions, the elapsed time of the current phase and one loudness
 * threshold are shared by the steps.
 */
#include "app/onboarding/audio_self_test.h"

#include "library/test_tone.h"

#include <fmt/format.h>

namespace app {

namespace {

using namespace std::chrono_literals;

constexpr auto input_wait = 10s;
// Used for the plugin level and again for the NDI tap, each counted from its own phase start. The
// texts in self_test_no_level_reason spell out "8s", so they have to change with this value.
constexpr auto level_wait = 8s;

// A missing level counts as silence, and so does exactly -50 dB; -49.9 dB is heard.
bool self_test_heard(const std::optional<float>& level) { return level && *level > self_test_level_db; }

// Phase and start time change together, because the timeouts measure from phase_started; setting
// the phase alone would let the next wait inherit time already spent.
void enter_phase(AudioSelfTest& test, SelfTestPhase phase, Clock::time_point now) {
    test.phase = phase;
    test.phase_started = now;
}

}  // namespace

// The push order must match SelfTestRow, since advance_self_test writes results by those indexes.
// The tone row starts as Ok because the caller makes the file before asking for the rows.
std::vector<StatusCheck> self_test_start_rows(bool plugin_seen) {
    std::vector<StatusCheck> rows;
    rows.push_back({"Tone file created", check_state::Ok{}});
    rows.push_back({"OBS input created", check_state::Checking{}});
    rows.push_back({"Staged to Preview", check_state::Checking{}});
    if (plugin_seen)
        rows.push_back({"Preview level reaches Korvane", check_state::Checking{}});
    else
        rows.push_back({"Preview level reaches Korvane",
                        check_state::Neutral{"Needs the Companion Plugin — OBS itself never meters Preview-only audio. "
                                             "Without it, take the layer live to check by hand."}});
    rows.push_back({"Preview NDI tap carries the signal", check_state::Checking{}});
    rows.push_back({"OBS Monitoring Device set",
                    check_state::Neutral{"Check in OBS — Settings › Audio. OBS doesn't report this setting to Korvane."}});
    rows.push_back({"Program Out — check by hand",
                    check_state::Neutral{"TAKE it yourself — left manual on purpose, since a real TAKE affects your "
                                         "whole show. TAKE this layer yourself to check the full chain."}});
    return rows;
}

SelfTestAction advance_self_test(AudioSelfTest& test, const SelfTestFacts& facts,
                                 const std::function<std::string()>& no_level_reason) {
    auto& rows = test.results;
    // Guarantees that every row index used below exists, even for a record whose results were
    // never filled.
    if (rows.size() < self_test_rows) rows.resize(self_test_rows);
    const auto waited = facts.now - test.phase_started;
    switch (test.phase) {
        case SelfTestPhase::WaitInput:
            // Checked before the created flag and the timeout: with the shot gone there is nothing
            // left to wait for.
            if (!facts.shot_found) {
                enter_phase(test, SelfTestPhase::Cleanup, facts.now);
            } else if (facts.created) {
                rows[input_row].state = check_state::Ok{};
                enter_phase(test, SelfTestPhase::Stage, facts.now);
            } else if (waited > input_wait) {
                rows[input_row].state = check_state::Failed{"Test input not created — OBS never confirmed it."};
                enter_phase(test, SelfTestPhase::Cleanup, facts.now);
            }
            return SelfTestAction::None;
        case SelfTestPhase::Stage:
            if (!facts.shot_found) {
                enter_phase(test, SelfTestPhase::Cleanup, facts.now);
                return SelfTestAction::None;
            }
            rows[staged_row].state = check_state::Ok{};
            // The plugin is looked at again here, so one that first answered after the start still
            // gets its level measured. Without it the level row is left as it was.
            enter_phase(test, facts.plugin_seen ? SelfTestPhase::WaitLevel : SelfTestPhase::WaitNdi, facts.now);
            return SelfTestAction::Stage;
        case SelfTestPhase::WaitLevel:
            if (!facts.shot_found) {
                enter_phase(test, SelfTestPhase::Cleanup, facts.now);
            } else if (self_test_heard(facts.input_level)) {
                rows[level_row].state = check_state::Ok{};
                enter_phase(test, SelfTestPhase::WaitNdi, facts.now);
            } else if (waited > level_wait) {
                // The phase changes right after this, so the reason is asked for once per test.
                // The failure doesn't end the test; the NDI tap is still tried.
                rows[level_row].state = check_state::Failed{fmt::format("No level in Preview — {}", no_level_reason())};
                enter_phase(test, SelfTestPhase::WaitNdi, facts.now);
            }
            return SelfTestAction::None;
        case SelfTestPhase::WaitNdi:
            if (facts.ndi_receiver && self_test_heard(facts.ndi_level)) {
                rows[ndi_row].state = check_state::Ok{};
                enter_phase(test, SelfTestPhase::Cleanup, facts.now);
            } else if (waited > level_wait) {
                // Whether a receiver exists is judged only at the deadline, so one that appears
                // during the wait still counts. Having none is neutral, not a failure.
                if (facts.ndi_receiver)
                    rows[ndi_row].state =
                        check_state::Failed{"No signal — the Preview NDI tap connected but never showed a real signal."};
                else
                    rows[ndi_row].state = check_state::Neutral{
                        "Not installed, not needed — this optional path only exists if you've installed DistroAV in "
                        "OBS yourself."};
                enter_phase(test, SelfTestPhase::Cleanup, facts.now);
            }
            return SelfTestAction::None;
        case SelfTestPhase::Cleanup:
            // Done is set before the action is returned, so the caller is asked to clean up only
            // once.
            enter_phase(test, SelfTestPhase::Done, facts.now);
            return SelfTestAction::Cleanup;
        case SelfTestPhase::Done: return SelfTestAction::None;
    }
    return SelfTestAction::None;
}

SelfTestSummary self_test_summary(const LightCounts& c) {
    const char* plural = c.warnings == 1 ? "" : "s";
    // Failures outrank warnings: 4 passed, 1 warning and 1 failed gives "4 passed, 1 warning, 1
    // failed" with the failure colour.
    if (c.failed > 0)
        return {fmt::format("{} passed, {} warning{}, {} failed — not production-ready yet.", c.passed, c.warnings, plural,
                            c.failed),
                0xdc5050};
    if (c.warnings > 0)
        return {fmt::format("{} passed, {} warning{} — check the warnings above before relying on this.", c.passed,
                            c.warnings, plural),
                0xe6a028};
    return {fmt::format("All {} checks passed.", c.passed), 0x5ac85a};
}

std::string self_test_no_level_reason(bool plugin_seen, std::optional<std::uintmax_t> tone_bytes, std::size_t others) {
    if (!plugin_seen)
        return "No level arrived within 8s, and the Companion Plugin isn't responding — that's the cause. OBS can't "
               "meter Preview-only audio without it. See the Companion Plugin row in Quick Status.";
    // The order of these tests picks the cause reported, so a silent plugin hides a bad tone file.
    // A size equal to the minimum still counts as incomplete.
    if (!tone_bytes || *tone_bytes <= library::tone_least_bytes)
        return "No level arrived within 8s, and the test tone file looks incomplete. It will be regenerated next run — "
               "try the test again.";
    if (others > 0)
        return fmt::format("No level arrived within 8s, but {} other source{} metering right now — so metering itself "
                           "is working. This shot's audio didn't reach Korvane in time. Run the test again; if it passes "
                           "it was a timing hiccup, not a fault.",
                           others, others == 1 ? " is" : "s are");
    return "No level arrived within 8s, and nothing else is metering either. The plugin is responding but no audio is "
           "reaching Korvane — check that something with sound is staged, and that the layer isn't muted or its fader "
           "down.";
}

std::string_view check_state_name(const CheckState& state) {
    static constexpr std::string_view names[] = {"checking", "ok", "warning", "failed", "neutral"};
    // The names follow the order of CheckState's alternatives; reordering or adding one there
    // needs the same change here.
    return names[state.index()];
}

}  // namespace app
