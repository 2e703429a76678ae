// The frame's watch over Korvane's OBS with fakes and a clock the test moves: the restart for new
// recording settings (waiting while something is live, given up when OBS doesn't quit), the
// reconnect that follows OBS's quit, and the texts of a loss during the restart.
#include "fakes.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace app_test;
using namespace std::chrono_literals;

namespace {

settings::AppSettings private_obs_settings() {
    settings::AppSettings s;
    s.private_obs = true;
    return s;
}

std::size_t count_of(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), item));
}

struct RestartRig {
    Headless ui;
    Rig rig{private_obs_settings()};
    RestartRig() {
        ui.frame(*rig.app);
        rig.connect_now();
        ui.frame(*rig.app);
    }
    void frame() { ui.frame(*rig.app); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : rig.app->status().history) out.push_back((e.is_error ? "(error) " : "") + e.text);
        return out;
    }
    void outputs(bool streaming, bool recording) {
        rig.obs->news.push_back(app::obs_news::Outputs{streaming, recording});
        frame();
    }
    void lose_obs() {
        rig.obs->connected = false;
        rig.obs->news.push_back(app::obs_news::ConnectionLost{});
        frame();
    }
    app::RestartPhase phase() const { return rig.app->obs_connection_desk().obs_watch().restart.phase; }
};

constexpr const char* restarting = "Restarting Korvane's OBS so it records with its new settings…";

}  // namespace

TEST(ObsRestart, DueWhileObsRecordsItIsDroppedAndAskedAgainItQuitsAndReconnectsAsSoonAsObsHasGone) {
    RestartRig r;
    r.outputs(false, true);
    r.rig.app->obs_connection_desk().schedule_obs_restart(20s);
    r.rig.clock += 19s;
    r.frame();
    EXPECT_EQ(r.phase(), app::RestartPhase::Pending) << "not due yet";

    // Due while recording: dropped without a word, and OBS is not asked to quit, not even once
    // the recording has stopped: only the operator's "Restart OBS now" restarts it then.
    const auto said = r.texts().size();
    r.rig.clock += 1s;
    r.frame();
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);
    r.outputs(false, false);
    r.rig.clock += 10s;
    r.frame();
    EXPECT_EQ(r.texts().size(), said);
    EXPECT_EQ(count_of(*r.rig.calls, "quit_for_restart"), 0u);
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);

    r.rig.app->obs_connection_desk().schedule_obs_restart(0s);
    r.frame();
    EXPECT_EQ(r.texts().back(), restarting);
    EXPECT_EQ(count_of(*r.rig.calls, "quit_for_restart"), 1u);
    ASSERT_EQ(r.phase(), app::RestartPhase::Running);

    // OBS quits: the loss is the restart's, not an error; the reconnect waits for OBS to be
    // gone and then goes at once, well before its 3 seconds.
    r.lose_obs();
    EXPECT_EQ(r.texts().back(), "Korvane's OBS quit to restart; starting it again…");
    const auto connects = r.rig.obs->connects.size();
    r.rig.clock += 1s;
    r.frame();
    EXPECT_EQ(r.rig.obs->connects.size(), connects) << "OBS hasn't gone yet";
    r.rig.private_obs->restart_quit->gone.store(true);
    r.frame();
    EXPECT_EQ(r.rig.obs->connects.size(), connects + 1);
    EXPECT_EQ(r.texts().back(), "Reconnecting to OBS… (attempt 1)");

    r.rig.connect_now();
    r.frame();
    auto all = r.texts();
    auto restarted = std::find(all.begin(), all.end(), "Korvane's OBS restarted.");
    ASSERT_NE(restarted, all.end());
    EXPECT_EQ(*(restarted + 1), "Connected to OBS — Studio Mode enabled.");
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);
}

// Before OBS has gone the reconnect waits even past its 3 s; a failed attempt after the restart
// keeps the usual spacing instead of retrying every frame.
TEST(ObsRestart, TheReconnectWaitsForObsToGoAndThenKeepsItsSpacing) {
    RestartRig r;
    r.rig.app->obs_connection_desk().schedule_obs_restart(0s);
    r.frame();
    ASSERT_EQ(r.phase(), app::RestartPhase::Running);
    EXPECT_FALSE(r.rig.private_obs->restart_quit->connection_lost) << "the exit watch may end a hung OBS only after this";
    r.lose_obs();
    EXPECT_TRUE(r.rig.private_obs->restart_quit->connection_lost);
    const auto connects = r.rig.obs->connects.size();
    r.rig.clock += 10s;
    r.frame();
    EXPECT_EQ(r.rig.obs->connects.size(), connects);
    r.rig.private_obs->restart_quit->gone.store(true);
    r.frame();
    ASSERT_EQ(r.rig.obs->connects.size(), connects + 1);
    r.rig.obs->news.push_back(app::obs_news::ConnectFailed{"OBS didn't answer."});
    r.frame();
    r.rig.clock += 5s - 100ms;
    r.frame();
    EXPECT_EQ(r.rig.obs->connects.size(), connects + 1);
    r.rig.clock += 100ms;
    r.frame();
    EXPECT_EQ(r.rig.obs->connects.size(), connects + 2);
}

TEST(ObsRestart, AnObsThatDoesNotQuitIsGivenUpAfter31SecondsAndNotRetried) {
    RestartRig r;
    r.rig.app->obs_connection_desk().schedule_obs_restart(0s);
    r.frame();
    ASSERT_EQ(r.phase(), app::RestartPhase::Running);
    r.rig.clock += 30s;
    r.frame();
    EXPECT_EQ(r.phase(), app::RestartPhase::Running) << "30 whole seconds are not more than 30";
    r.rig.clock += 1s;
    r.frame();
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);
    EXPECT_EQ(r.texts().back(), "(error) Korvane's OBS didn't quit, so its new recording settings wait for its next start.");
    r.rig.clock += 60s;
    r.frame();
    EXPECT_EQ(count_of(*r.rig.calls, "quit_for_restart"), 1u);
}

// Not connected, a due restart is dropped, and a connection later doesn't bring it back; the loss
// itself is a real one.
TEST(ObsRestart, DueWhileNotConnectedItIsDropped) {
    RestartRig r;
    r.lose_obs();
    r.rig.app->obs_connection_desk().schedule_obs_restart(0s);
    r.frame();
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);
    EXPECT_EQ(count_of(r.texts(), "(error) OBS connection lost."), 1u) << "a loss without a restart is an error";
    r.rig.connect_now();
    r.frame();
    r.frame();
    EXPECT_EQ(count_of(*r.rig.calls, "quit_for_restart"), 0u);
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);
}

// Recording settings the connection wrote into OBS's profile ask for one restart per run, 2 s on.
TEST(ObsRestart, RewrittenRecordingSettingsScheduleOneRestartPerRun) {
    RestartRig r;
    auto rewritten = [&](bool rewritten) {
        obs::ui_event::RecordingSetup setup;
        setup.just_rewritten = rewritten;
        r.rig.obs->news.push_back(app::obs_news::Event{setup});
        r.frame();
    };
    rewritten(false);
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle);
    rewritten(true);
    ASSERT_EQ(r.phase(), app::RestartPhase::Pending);
    EXPECT_EQ(r.rig.app->obs_connection_desk().obs_watch().restart.at, r.rig.clock + 2s);
    r.rig.clock += 2s;
    r.frame();
    ASSERT_EQ(r.phase(), app::RestartPhase::Running);
    r.lose_obs();
    r.rig.private_obs->restart_quit->gone.store(true);
    r.frame();
    r.rig.connect_now();
    r.frame();
    ASSERT_EQ(r.phase(), app::RestartPhase::Idle);
    rewritten(true);
    EXPECT_EQ(r.phase(), app::RestartPhase::Idle) << "once per run";
    EXPECT_EQ(count_of(*r.rig.calls, "quit_for_restart"), 1u);
}
