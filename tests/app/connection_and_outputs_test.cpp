// What a connection says of the shots an earlier run left live, which inputs the first connection
// removes, and what OBS's statistics and outputs make the App say: the stream's end, the separate
// files' start and the guard that stops them.
#include "app/obs_connection/connection_run.h"
#include "app/going_live/going_live_desk.h"
#include "fakes.h"
#include "headless.h"
#include "intake_rig.h"
#include "status_history.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace {

using namespace app_test;

}  // namespace

// Only the number of names decides the wording: one name gives "1 leftover shot still looks", two
// give "2 leftover shots still look", and an empty list leaves the warning out.
TEST(ConnectionRun, TheConnectedLineCountsLeftoverShotsStillLiveOnProgram) {
    for (const auto& [names, text] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"shot-a"}, "Connected to OBS — Studio Mode enabled. ⚠ 1 leftover shot still looks live on Program — see Monitors menu."},
             {{"shot-a", "shot-b"}, "Connected to OBS — Studio Mode enabled. ⚠ 2 leftover shots still look live on Program — see Monitors menu."},
             {{}, "Connected to OBS — Studio Mode enabled."}}) {
        // A fresh App for each case, so a line in the history of an earlier one can't satisfy the
        // check.
        Headless ui;
        Rig rig;
        ui.frame(*rig.app);
        // The leftovers are reported ahead of the connection, so their count is known when the
        // connected line is written.
        rig.obs->news.push_back(app::obs_news::Event{obs::ui_event::LiveLeftovers{names}});
        rig.connect_now();
        ui.frame(*rig.app);
        EXPECT_TRUE(status_said(*rig.app, text)) << rig.app->status().history.back().text;
    }
}

TEST(ConnectionRun, OrphanedInputsGoOnlyWhenNothingOfAnEarlierRunMayStillBeOnAir) {
    struct Case {
        app::OrphanCheck check;
        bool removes;
    };
    // The rows also fix which condition wins. A crash outweighs an OBS that just started (fourth
    // row), and a held-back snapshot lifts the block of a show that held shots (sixth row), but a
    // single live leftover puts it back (last row).
    const std::vector<Case> cases{
        {{false, false, false, false, 0}, true},
        {{false, false, false, false, 2}, false},   // leftovers still live
        {{false, false, false, true, 2}, true},     // OBS just started: nothing is live
        {{true, false, false, true, 0}, false},     // after a crash the operator decides
        {{false, true, false, false, 0}, false},    // the show already held shots
        {{false, true, true, false, 0}, true},      // a snapshot held back for the operator
        {{false, true, true, false, 1}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(app::removes_orphans(cases[i].check), cases[i].removes) << i;
}

TEST(StreamOutputs, AStreamEndingBeforeAnyHealthSampleRecordsNothing) {
    IntakeRig rig;
    rig.report(obs::ui_event::StreamStatus{.active = true});
    rig.report(obs::ui_event::StreamStatus{.active = false});
    EXPECT_TRUE(status_said(*rig.app, "Stream ended with no health samples — nothing recorded."));

    // With samples, the stream goes into the history for next time.
    rig.report(obs::ui_event::StreamStatus{.active = true});
    // One sample between the start and the end is enough for the stream to be recorded.
    rig.report(obs::ui_event::ObsStatsSample{nlohmann::json{{"averageFrameRenderTime", 12.0}, {"activeFps", 30.0}}});
    rig.report(obs::ui_event::StreamStatus{.active = false});
    EXPECT_TRUE(rig.app->status().history.back().text.starts_with("Stream health recorded for next time ("))
        << rig.app->status().history.back().text;
    EXPECT_FALSE(rig.app->status().history.back().is_error);
}

TEST(StreamOutputs, SeparateFilesSayWhenTheyStartedAndTheGuardTellsWhenOBSFallsBehind) {
    IntakeRig rig;
    rig.report(obs::ui_event::RecordStatus{.active = true});
    // The first result below brings no offset of its own, so the time told is what the rig's clock
    // counted since the recording began: 65 seconds, 00:01:05.
    rig.clock += std::chrono::seconds(65);
    rig.report(obs::ui_event::IsoResult{{"Camera 1"}, std::nullopt});
    EXPECT_TRUE(status_said(*rig.app, "Separate file for Camera 1 started about 00:01:05 into the recording, a little later by "
                               "OBS's encoder: line it up by its sound."));
    // With an offset in milliseconds the time is told to the tenth: 65'340 is 65.34 seconds,
    // 00:01:05.3.
    rig.report(obs::ui_event::IsoResult{{"Camera 2"}, 65'340});
    EXPECT_NE(rig.app->status().history.back().text.find("about 00:01:05.3 into"), std::string::npos);

    // The frame counts are running totals, so the guard goes by the rise from one sample to the
    // next. The output count stays at 0, which leaves the rendering count alone to trip it.
    auto skipped = [&](std::uint32_t frames) {
        rig.report(obs::ui_event::ObsStatsSample{nlohmann::json{{"renderSkippedFrames", frames}, {"outputSkippedFrames", 0}}});
    };
    // The first sample is only the starting point: the 10 frames skipped before it are not held
    // against the files.
    skipped(10);
    skipped(12);
    skipped(14);
    EXPECT_EQ(rig.app->going_live_desk().stream_watch().iso_recordings.size(), 2u) << "4 skipped in two samples";
    // The third rise in a row stops the files. The message counts from the first sample: 16 - 10 =
    // 6 frames.
    skipped(16);
    EXPECT_TRUE(rig.app->going_live_desk().stream_watch().iso_stopped) << "2, 2, 2";
    EXPECT_EQ(rig.app->status().history.back().text,
              "Separate files stopped: OBS was falling behind (6 frames skipped). OBS's recording and the show go on.");
    rig.report(obs::ui_event::RecordStatus{.active = false});
    EXPECT_FALSE(rig.app->going_live_desk().stream_watch().iso_stopped) << "the recording stopped";
}

TEST(StreamOutputs, TheBadgesUnderProgramFollowOBSsOutputStates) {
    IntakeRig rig;
    // The label of the first badges item in the last drawn frame, or "(none)" when that frame drew
    // none.
    auto badges = [&] {
        for (const auto& drawn : rig.ui.drawn.items)
            if (drawn.kind == "badges") return drawn.label;
        return std::string("(none)");
    };
    EXPECT_EQ(badges(), "(none)");
    rig.obs->news.push_back(app::obs_news::Outputs{true, true});
    // 3'725'400 ms is 1 hour, 2 minutes and 5.4 seconds; the badge drops the fraction.
    rig.report(obs::ui_event::StreamStatus{.active = true, .duration_ms = 3'725'400});
    rig.report(obs::ui_event::RecordStatus{.active = true});
    EXPECT_EQ(badges(), "● LIVE 01:02:05   ⏺ REC 00:00:00");
    // This report names no duration and the clock has not moved, so the badge keeps 01:02:05 while
    // its wording changes.
    rig.report(obs::ui_event::StreamStatus{.active = true, .reconnecting = true});
    rig.report(obs::ui_event::RecordStatus{.active = true, .paused = true});
    EXPECT_EQ(badges(), "RECONNECTING 01:02:05   ⏸ REC paused");
    // The next reports name no duration either, so both times run on by the rig's clock: 01:02:05
    // becomes 01:02:15.
    rig.clock += std::chrono::seconds(10);
    rig.report(obs::ui_event::StreamStatus{.active = true});
    rig.report(obs::ui_event::RecordStatus{.active = true});
    EXPECT_EQ(badges(), "● LIVE 01:02:15   ⏺ REC 00:00:10");
}
