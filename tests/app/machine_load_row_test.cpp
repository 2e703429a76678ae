// The load row's text under "Stream settings vs. this machine": which reference it names and
// where it warns; the spaces inside a phrase don't break.
#include "app/onboarding/machine_load_row.h"

#include <gtest/gtest.h>

namespace {

// Turns each no-break space into "_", so an expected text shows which gaps hold together and which
// are plain spaces. The character takes two bytes in UTF-8, so the text shrinks on the way; the
// search resumes at the "_" just written, which can't match again.
std::string spaced(std::string text) {
    const std::string nbsp = "\u00A0";
    for (std::size_t at = 0; (at = text.find(nbsp, at)) != std::string::npos;) text.replace(at, nbsp.size(), "_");
    return text;
}

}  // namespace

TEST(MachineLoadRow, TheRowNamesItsReferenceAndWhereItWarns) {
    using stream_health::LoadComparison;
    using stream_health::LoadSource;
    struct Case {
        std::optional<stream_health::ExpectedLoad> baseline;
        std::uint64_t streams;
        LoadComparison state;
        std::string text;
    };
    // The warning stands 15 points above the reference: 35 gives 50 and 62 gives 77. Without a
    // baseline there is no stream to name, and a baseline not compared yet reads "measuring…". One
    // stream reads "at 35%", three read "up to 35%".
    const Case cases[] = {
        {std::nullopt, 0, LoadComparison::NotCompared, "machine_40% · no_stream_at_these_settings_yet"},
        {stream_health::ExpectedLoad{35, LoadSource::FromCleanStreams}, 1, LoadComparison::NotCompared,
         "machine_40% · measuring…"},
        {stream_health::ExpectedLoad{35, LoadSource::FromCleanStreams}, 1, LoadComparison::Similar,
         "machine_40% · no_drops_at_35%_(1_stream) · warns_at_50%"},
        {stream_health::ExpectedLoad{35, LoadSource::FromCleanStreams}, 3, LoadComparison::BusierNow,
         "machine_40% · no_drops_up_to_35%_(3_streams) · warns_at_50%"},
        {stream_health::ExpectedLoad{62, LoadSource::FromFailedStream}, 1, LoadComparison::Similar,
         "machine_40% · dropped_frames_at_62% · warns_at_77%"},
    };
    for (const auto& c : cases) {
        app::MachineLoadView view{.current = 40, .baseline = c.baseline, .streams = c.streams, .window_secs = 30,
                                  .state = c.state};
        EXPECT_EQ(spaced(app::load_row_text(view)), c.text);
    }
}

TEST(MachineLoadRow, OnlyAStreamThatFellBehindCanBeLeftOutAndOnlyAFailureGetsAdvice) {
    stream_health::SessionHistory history;
    stream_health::SampleWindow window;
    // Readings of 20, 21, 22, 23 and 24: the middle one becomes the bar's current figure and the
    // highest its peak. Five readings make a window of 10 seconds, two seconds each.
    for (int i = 0; i < 5; ++i) window.push({20.0f + i, 50, 300});
    const stream_health::StreamSetup setup{.fps = 60, .width = 1920, .height = 1080};
    stream_health::SessionRecord clean{.ended = 100, .width = 1920, .height = 1080, .fps = 60};
    history.sessions = {clean};
    // The `true` here and the `false` further down stand for OBS's video settings being known or
    // not; advice needs them known.
    auto extras = app::machine_load_extras({history, setup, true, window, stream_health::LoadComparison::Similar});
    EXPECT_FALSE(extras.set_aside);
    EXPECT_TRUE(extras.advice.empty());
    ASSERT_TRUE(extras.load_bar);
    EXPECT_FLOAT_EQ(extras.load_bar->current, 22);
    EXPECT_EQ(extras.load_bar->peak, 24.0f);
    EXPECT_EQ(extras.load_bar->window_secs, 10u);

    auto fell_behind = clean;
    fell_behind.ended = 200;
    // A worst render share of 6 is enough to count the stream as one that fell behind. It is then
    // offered for leaving out under its end time, 200.
    fell_behind.worst_render_pct = 6;
    history.sessions = {fell_behind};
    extras = app::machine_load_extras({history, setup, true, window, stream_health::LoadComparison::Similar});
    EXPECT_EQ(extras.set_aside, 200);
    ASSERT_EQ(extras.advice.size(), 2u);
    EXPECT_EQ(extras.advice[0].title, "Drop to 30 fps");
    EXPECT_TRUE(app::machine_load_extras({history, setup, false, window, stream_health::LoadComparison::Similar})
                    .advice.empty())
        << "no advice while OBS's video settings are unknown";
    // A record already set aside is not offered a second time.
    history.sessions[0].set_aside = true;
    EXPECT_FALSE(app::machine_load_extras({history, setup, true, window, stream_health::LoadComparison::Similar}).set_aside);
}

TEST(MachineLoadRow, SpikesAreCountedOnlyAgainstALineAndFrequentOnesGetANote) {
    stream_health::SampleWindow window;
    // All readings are equal and the spike count is handed in, so the cases vary the count and the
    // verdict without touching the window.
    for (int i = 0; i < 5; ++i) window.push({40.0f, 50, 300});
    const stream_health::StreamSetup setup{.fps = 60, .width = 1920, .height = 1080};
    stream_health::SessionHistory history;
    struct Case {
        const char* name;
        bool on_file;
        std::size_t spikes;
        std::optional<bool> frequent;
        stream_health::LoadComparison state;
        std::string text;  // after the row text
        bool note;
    };
    using stream_health::LoadComparison;
    // The note needs frequent spikes on a machine that is not busier on the whole: 5 spikes under
    // Similar get it, 9 under BusierNow don't.
    const Case cases[] = {
        {"no stream on file: no line, no spikes", false, 3, false, LoadComparison::NotCompared, "", false},
        {"not judged yet", true, 0, std::nullopt, LoadComparison::NotCompared, "", false},
        {"none reached the line", true, 0, false, LoadComparison::Similar, "", false},
        {"one", true, 1, false, LoadComparison::Similar, " · 1_spike", false},
        {"two", true, 2, false, LoadComparison::Similar, " · 2_spikes", false},
        {"frequent while the median is fine", true, 5, true, LoadComparison::Similar, " · 5_spikes", true},
        {"frequent and busier anyway", true, 9, true, LoadComparison::BusierNow, " · 9_spikes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history.sessions.clear();
        // The record supplies the expected load that a line is drawn from; without it the 3 spikes
        // handed in are not shown.
        if (c.on_file) history.sessions.push_back({.ended = 100, .width = 1920, .height = 1080, .fps = 60, .sustained_cpu = 30.0f});
        auto extras = app::machine_load_extras({history, setup, true, window, c.state, c.spikes, c.frequent});
        ASSERT_TRUE(extras.load_bar);
        EXPECT_EQ(spaced(app::spike_text(*extras.load_bar)), c.text);
        if (!c.text.empty()) EXPECT_EQ(extras.load_bar->spikes->frequent, c.frequent.value_or(false));
        EXPECT_EQ(extras.quiet_note.has_value(), c.note);
        if (c.note)
            EXPECT_EQ(*extras.quiet_note, "Bursting often: 5 of the last 5 readings reached the line, though the machine "
                                          "is not busy on average. Machine ▾ shows which apps are busy.");
    }
}

// One judge goes through all the steps and its verdict depends on the one before, so the order of
// the fills matters: the same 4 readings give false at first and true after a 5.
TEST(MachineLoadJudge, FrequentSpikesHoldAtFourOnceSet) {
    stream_health::SampleWindow window;
    stream_health::LoadJudge judge;
    // With 40 expected the line is at 55, so 60 counts as over and 30 doesn't. Clearing first
    // keeps earlier readings out of the count.
    auto fill = [&](int over) {
        window.samples.clear();
        for (int i = 0; i < 10; ++i) window.push({i < over ? 60.0f : 30.0f, 50, 300});
    };
    fill(4);
    judge.judge(window, 40.0f);
    EXPECT_EQ(judge.samples_over, 4u);
    EXPECT_EQ(judge.sustained, false);
    fill(5);
    judge.judge(window, 40.0f);
    EXPECT_EQ(judge.sustained, true) << "5 readings at or above expected + 15";
    fill(4);
    judge.judge(window, 40.0f);
    EXPECT_EQ(judge.sustained, true) << "4 keep it while it stands";
    fill(3);
    judge.judge(window, 40.0f);
    EXPECT_EQ(judge.sustained, false);
    // Four readings are too few for a verdict: `sustained` becomes empty, which is not the same as
    // the `false` just above.
    window.samples.resize(4);
    judge.judge(window, 40.0f);
    EXPECT_FALSE(judge.sustained) << "fewer than 5 readings: not judged";
}
