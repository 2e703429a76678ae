// The audio self-test's steps without OBS: the rows it starts with, its timing (strictly more
// than 10 s for OBS's input, 8 s for a level and for the NDI tap), the −50 dB threshold, the
// phases it skips without the plugin, the summary and the reason no level came.
#include "app/onboarding/audio_self_test.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
namespace cs = app::check_state;
using Phase = app::SelfTestPhase;

// Each test but the last two puts a self-test into one phase, hands it a made-up set of facts and
// calls advance_self_test, then reads the phase, the returned action and the row's state. Time
// comes only from facts.now measured against phase_started, so nothing sleeps and a limit can be
// tried to the millisecond. The phases run WaitInput, Stage, WaitLevel, WaitNdi, Cleanup, Done; a
// failed input goes straight to Cleanup, while a failed level still goes on to WaitNdi. The last
// two tests give rows, counts and byte sizes straight to the functions that word the result.
const app::Clock::time_point t0{std::chrono::seconds(1000)};

// Enters a phase without walking through the earlier ones, whose rows therefore keep their
// starting state. With phase_started at t0, the offset given to facts_at is exactly the time spent
// in the phase.
app::AudioSelfTest started(bool plugin, Phase phase = Phase::WaitInput) {
    app::AudioSelfTest test;
    test.phase = phase;
    test.phase_started = t0;
    test.results = app::self_test_start_rows(plugin);
    return test;
}

// Starts from facts that let the test go on. The rest keep their defaults until a case sets them,
// and some tests lean on that: an input not yet created, no level received.
app::SelfTestFacts facts_at(app::Clock::duration after) {
    app::SelfTestFacts facts;
    facts.now = t0 + after;
    facts.shot_found = true;
    facts.plugin_seen = true;
    return facts;
}

// A fixed text in place of the real explanation, so that a test can recognise it inside a failed
// row's detail.
std::string no_reason() { return "the reason"; }

TEST(AudioSelfTest, TheRowsItStartsWith) {
    const auto rows = app::self_test_start_rows(true);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].title, "Tone file created");
    EXPECT_TRUE(std::holds_alternative<cs::Ok>(rows[0].state));
    for (std::size_t i : {1, 2, 3, 4}) EXPECT_TRUE(std::holds_alternative<cs::Checking>(rows[i].state)) << i;
    EXPECT_EQ(rows[6].title, "Program Out — check by hand");
    EXPECT_TRUE(std::holds_alternative<cs::Neutral>(rows[5].state));
    const auto without = app::self_test_start_rows(false);
    EXPECT_EQ(app::check_detail(without[3].state),
              "Needs the Companion Plugin — OBS itself never meters Preview-only audio. Without it, take the layer live "
              "to check by hand.");
    // Only the tone file's row is Ok at the start, which gives the single pass; the order is
    // passed, warnings, failed.
    EXPECT_EQ(app::count_lights(without), (app::LightCounts{1, 0, 0})) << "Checking and Neutral rows don't count";
}

TEST(AudioSelfTest, OBSHasMoreThanTenSecondsToConfirmTheInput) {
    // The limit itself still waits: 10 s stays in WaitInput and 10010 ms fails. The last case has
    // the same late time but a created input, and passes, so the confirmation has to be looked at
    // before the clock.
    struct Case {
        app::Clock::duration after;
        bool created;
        Phase phase;
        std::string_view row;
    } cases[] = {
        {9900ms, true, Phase::Stage, "ok"},
        {10s, false, Phase::WaitInput, "checking"},
        {10010ms, false, Phase::Cleanup, "failed"},
        {10010ms, true, Phase::Stage, "ok"},
    };
    for (const auto& c : cases) {
        auto test = started(true);
        auto facts = facts_at(c.after);
        facts.created = c.created;
        // Even when the input is confirmed the call only moves to Stage; the Stage action comes
        // from the next call, made in that phase.
        EXPECT_EQ(app::advance_self_test(test, facts, no_reason), app::SelfTestAction::None);
        EXPECT_EQ(test.phase, c.phase) << c.after.count();
        EXPECT_EQ(app::check_state_name(test.results[app::input_row].state), c.row);
    }
    auto test = started(true);
    auto facts = facts_at(10010ms);
    app::advance_self_test(test, facts, no_reason);
    EXPECT_EQ(app::check_detail(test.results[app::input_row].state), "Test input not created — OBS never confirmed it.");
}

TEST(AudioSelfTest, StagingGoesToTheLevelOnlyWithThePlugin) {
    for (bool plugin : {true, false}) {
        auto test = started(plugin, Phase::Stage);
        auto facts = facts_at(1s);
        facts.plugin_seen = plugin;
        // One call returns the action, marks the row Ok and leaves the phase, so the row does not
        // wait for any report that the staging worked.
        EXPECT_EQ(app::advance_self_test(test, facts, no_reason), app::SelfTestAction::Stage);
        EXPECT_EQ(test.phase, plugin ? Phase::WaitLevel : Phase::WaitNdi);
        // Without this restart the second already spent would be taken from the next wait, which
        // would run out just after t0 + 8 s instead of t0 + 9 s.
        EXPECT_EQ(test.phase_started, facts.now) << "the next wait starts now";
        EXPECT_TRUE(std::holds_alternative<cs::Ok>(test.results[app::staged_row].state));
        if (!plugin) EXPECT_TRUE(std::holds_alternative<cs::Neutral>(test.results[app::level_row].state));
    }
}

TEST(AudioSelfTest, ALevelCountsAboveMinusFiftyDecibels) {
    // Exactly −50 is too quiet and exactly 8 s is still in time. The level is looked at before the
    // clock, so −12 passes even at 20 s, and a failure moves on to WaitNdi so that the NDI tap is
    // still tried.
    struct Case {
        std::optional<float> level;
        app::Clock::duration after;
        Phase phase;
        std::string_view row;
    } cases[] = {
        {-49.9f, 1s, Phase::WaitNdi, "ok"},
        {-50.0f, 1s, Phase::WaitLevel, "checking"},
        {std::nullopt, 8s, Phase::WaitLevel, "checking"},
        {-50.0f, 8001ms, Phase::WaitNdi, "failed"},
        {-12.0f, 20s, Phase::WaitNdi, "ok"},
    };
    for (const auto& c : cases) {
        auto test = started(true, Phase::WaitLevel);
        auto facts = facts_at(c.after);
        facts.input_level = c.level;
        int asked = 0;
        // The comma expression counts the call first and then yields the text.
        app::advance_self_test(test, facts, [&] { return ++asked, std::string("the reason"); });
        EXPECT_EQ(test.phase, c.phase) << c.level.value_or(0);
        EXPECT_EQ(app::check_state_name(test.results[app::level_row].state), c.row);
        EXPECT_EQ(asked, c.row == "failed" ? 1 : 0) << "the reason is worked out only for a failure";
    }
    auto test = started(true, Phase::WaitLevel);
    app::advance_self_test(test, facts_at(9s), no_reason);
    EXPECT_EQ(app::check_detail(test.results[app::level_row].state), "No level in Preview — the reason");
}

TEST(AudioSelfTest, TheNdiTapWaitsEightSecondsWithOrWithoutAReceiver) {
    // Running out of time is a failure only when a receiver is there; without one the row turns
    // Neutral, which the summary leaves out. A level without a receiver doesn't count either: −20
    // at 1 s keeps waiting. Each way out leads to Cleanup.
    struct Case {
        bool receiver;
        std::optional<float> level;
        app::Clock::duration after;
        Phase phase;
        std::string_view row;
    } cases[] = {
        {false, std::nullopt, 1s, Phase::WaitNdi, "checking"},
        {false, std::nullopt, 8s, Phase::WaitNdi, "checking"},
        {false, std::nullopt, 8001ms, Phase::Cleanup, "neutral"},
        {true, -20.0f, 1s, Phase::Cleanup, "ok"},
        {true, -50.0f, 8s, Phase::WaitNdi, "checking"},
        {true, -50.0f, 8001ms, Phase::Cleanup, "failed"},
        {false, -20.0f, 1s, Phase::WaitNdi, "checking"},
    };
    for (const auto& c : cases) {
        auto test = started(true, Phase::WaitNdi);
        auto facts = facts_at(c.after);
        facts.ndi_receiver = c.receiver;
        facts.ndi_level = c.level;
        app::advance_self_test(test, facts, no_reason);
        EXPECT_EQ(test.phase, c.phase) << c.receiver << " " << c.after.count();
        EXPECT_EQ(app::check_state_name(test.results[app::ndi_row].state), c.row);
    }
}

TEST(AudioSelfTest, AShotThatWentAwayEndsTheTestAndCleanUpEndsIt) {
    // Losing the shot leads to Cleanup rather than Done, so what was set up still gets its
    // clean-up action. In Stage the shot must be checked before staging, or the call would return
    // Stage instead of None.
    for (Phase phase : {Phase::WaitInput, Phase::Stage, Phase::WaitLevel}) {
        auto test = started(true, phase);
        auto facts = facts_at(1s);
        facts.shot_found = false;
        EXPECT_EQ(app::advance_self_test(test, facts, no_reason), app::SelfTestAction::None);
        EXPECT_EQ(test.phase, Phase::Cleanup);
    }
    auto test = started(true, Phase::Cleanup);
    EXPECT_TRUE(test.running());
    // The action is handed out once, as the same call moves on to Done. running() stays true until
    // then, so a caller that loops on it does reach this call.
    EXPECT_EQ(app::advance_self_test(test, facts_at(1s), no_reason), app::SelfTestAction::Cleanup);
    EXPECT_EQ(test.phase, Phase::Done);
    EXPECT_FALSE(test.running());
    EXPECT_EQ(app::advance_self_test(test, facts_at(2s), no_reason), app::SelfTestAction::None);
}

TEST(AudioSelfTest, TheSummaryCountsPassedWarningsAndFailures) {
    // Row 0 is already Ok, so with rows 1 and 2 it makes 3 passed; row 3 is the failure and the
    // Neutral row 4 is in none of the counts.
    auto rows = app::self_test_start_rows(true);
    rows[1].state = cs::Ok{};
    rows[2].state = cs::Ok{};
    rows[3].state = cs::Failed{"x"};
    rows[4].state = cs::Neutral{"y"};
    EXPECT_EQ(app::self_test_summary(app::count_lights(rows)),
              (app::SelfTestSummary{"3 passed, 0 warnings, 1 failed — not production-ready yet.", 0xdc5050}));
    // The worst light present picks the sentence and the number beside it. One warning is written
    // in the singular, where the failing summary above has "0 warnings".
    EXPECT_EQ(app::self_test_summary({4, 1, 0}),
              (app::SelfTestSummary{"4 passed, 1 warning — check the warnings above before relying on this.", 0xe6a028}));
    EXPECT_EQ(app::self_test_summary({4, 0, 0}), (app::SelfTestSummary{"All 4 checks passed.", 0x5ac85a}));
}

TEST(AudioSelfTest, TheReasonNoLevelCame) {
    const std::uintmax_t complete = 5'760'078;
    // The file is complete and three sources are metering, yet the plugin's silence is the reason
    // given.
    EXPECT_TRUE(app::self_test_no_level_reason(false, complete, 3).find("the Companion Plugin isn't responding") !=
                std::string::npos)
        << "a silent plugin comes first";
    // An unknown size is treated like one that is too small, and 65536 bytes is still too small.
    // The file is judged before the other sources, so the three that are metering go unmentioned.
    for (auto bytes : {std::optional<std::uintmax_t>{}, std::optional<std::uintmax_t>{65536}})
        EXPECT_EQ(app::self_test_no_level_reason(true, bytes, 3),
                  "No level arrived within 8s, and the test tone file looks incomplete. It will be regenerated next "
                  "run — try the test again.");
    // One byte more than the refused size is enough to pass on to the count of other sources,
    // which also chooses between "source is" and "sources are".
    EXPECT_TRUE(app::self_test_no_level_reason(true, 65537, 1).starts_with(
        "No level arrived within 8s, but 1 other source is metering right now"));
    EXPECT_TRUE(app::self_test_no_level_reason(true, complete, 2).starts_with(
        "No level arrived within 8s, but 2 other sources are metering right now"));
    EXPECT_TRUE(app::self_test_no_level_reason(true, complete, 0).starts_with(
        "No level arrived within 8s, and nothing else is metering either."));
}

}  // namespace
