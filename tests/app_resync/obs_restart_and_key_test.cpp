// The App on Korvane's private OBS (Debian's OBS under Xvfb): a stream key an earlier session left
// in OBS is taken back at the next connection, and a restart for new recording settings is
// dropped while OBS records; asked again once it no longer records, it quits OBS, starts a new one
// and reconnects by itself.
#include "app_on_private_obs.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace test_support;
using app_resync_test::AppOnPrivateObs;
using app_resync_test::connected_line;

namespace {

constexpr const char* took_back = "Took back a stream key an earlier session left in OBS.";
constexpr const char* restarting = "Restarting Korvane's OBS so it records with its new settings…";
constexpr const char* quit_to_restart = "Korvane's OBS quit to restart; starting it again…";
constexpr const char* restarted = "Korvane's OBS restarted.";

std::string stream_key_in(ObsTestClient& obs) {
    auto reply = obs.call("GetStreamServiceSettings");
    return reply["streamServiceSettings"].value("key", std::string());
}

}  // namespace

TEST(ObsRestartOnPrivateObs, TakesBackALeftKeyThenRestartsObsOnlyWhenAskedWhileNothingRecords) {
    AppOnPrivateObs k;
    ASSERT_TRUE(k.frames_until([&] { return k.count(connected_line) >= 1; }, 150s)) << k.log();

    // An earlier session lent a key and ended without taking it back, as a crash would.
    const std::string key = "live_5c1e7d-left-behind";
    k.inspector()->call("SetStreamServiceSettings",
                        {{"streamServiceType", "rtmp_custom"},
                         {"streamServiceSettings", {{"server", "rtmp://127.0.0.1/live"}, {"key", key}}}});
    k.app.reset();
    auto saved = k.settings_file.load();
    saved.stream_key_in_obs = true;
    k.settings_file.save(saved);
    auto services = app::default_services();
    services.settings_file = &k.settings_file;
    services.start_process_services = false;
    services.update_service_origin.clear();
    k.app = std::make_unique<App>(std::vector<std::string>{}, std::move(services));
    ASSERT_TRUE(k.frames_until([&] { return k.count(took_back) >= 1; }, 150s)) << k.log();
    EXPECT_FALSE(k.app->settings().stream_key_in_obs);
    EXPECT_FALSE(k.settings_file.load().stream_key_in_obs);
    {
        auto obs = k.inspector();
        std::string left = key;
        for (int i = 0; i < 100 && !left.empty(); ++i, std::this_thread::sleep_for(100ms)) left = stream_key_in(*obs);
        EXPECT_EQ(left, "");
    }

    // Recording: the restart is dropped, and OBS stays the same process, after the recording too.
    const auto first_obs = private_obs::running_pid();
    ASSERT_TRUE(first_obs);
    k.inspector()->call("StartRecord");
    ASSERT_TRUE(k.frames_until([&] { return k.app->obs_connection_desk().obs_view().recording; }, 30s)) << k.log();
    k.app->obs_connection_desk().schedule_obs_restart(0s);
    ASSERT_TRUE(k.frames_until(
        [&] { return k.app->obs_connection_desk().obs_watch().restart.phase == app::RestartPhase::Idle; }, 10s))
        << k.log();
    // Stop Record at once, as the window's button: OBS may not have taken in its own start yet.
    k.frame({"⏹ Stop Record"});
    ASSERT_TRUE(k.drawn.press.empty()) << "Stop Record wasn't there to click";
    ASSERT_TRUE(k.frames_until([&] { return k.logged("Recording saved: "); }, 30s))
        << k.log() << AppOnPrivateObs::obs_state(*first_obs);
    EXPECT_FALSE(k.logged("stop record:")) << k.log();
    ASSERT_TRUE(k.frames_until([&] { return !k.app->obs_connection_desk().obs_view().recording; }, 30s)) << k.log();
    k.frames_until([] { return false; }, 2s);
    EXPECT_EQ(k.count(restarting), 0u);
    EXPECT_EQ(private_obs::running_pid(), first_obs);

    // Asked again, as Preflight's "Restart OBS now" asks.
    k.app->obs_connection_desk().schedule_obs_restart(0s);
    ASSERT_TRUE(k.frames_until([&] { return k.count(restarted) >= 1; }, 240s)) << k.log();
    const auto log = k.log();
    const auto at_restarting = log.find(restarting);
    const auto at_quit = log.find(quit_to_restart);
    const auto at_restarted = log.find(restarted);
    ASSERT_NE(at_restarting, std::string::npos);
    ASSERT_NE(at_quit, std::string::npos);
    EXPECT_LT(at_restarting, at_quit);
    EXPECT_LT(at_quit, at_restarted);
    EXPECT_LT(at_restarted, log.rfind(connected_line));
    EXPECT_EQ(k.count("OBS connection lost."), 0u) << "the quit is the restart's";
    const auto second_obs = private_obs::running_pid();
    ASSERT_TRUE(second_obs);
    EXPECT_NE(*second_obs, *first_obs);
    EXPECT_EQ(k.app->obs_connection_desk().obs_watch().restart.phase, app::RestartPhase::Idle);
}
