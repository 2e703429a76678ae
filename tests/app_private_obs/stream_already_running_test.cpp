// Start Stream pressed while Korvane's own OBS (Debian's OBS 29 under Xvfb) already streams to an
// RTMP receiver on 127.0.0.1, before the App has heard of that stream: OBS answers "500
// OutputRunning", which means the stream runs. The operator is told it goes on, no error and no
// "Stream connection failed" follows, and the stream keeps moving bytes to the receiver.
#include "app_on_private_obs.h"
#include "app/going_live/going_live_desk.h"
#include "rtmp_receiver.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace test_support;
using namespace private_obs_rig;

TEST(StreamAlreadyRunning, StartStreamOnARunningStreamFollowsItAndNeverCallsItFailed) {
    PrivateObsHome home;
    TempDir scratch;
    ScopedEnv straight_in{"KORVANE_AUDIO_EXPANDED", "1"};
    Korvane korvane;
    auto& app = *korvane.app;
    ASSERT_TRUE(korvane.connect()) << "never connected";
    const int port = free_loopback_port();
    const std::string server = "rtmp://127.0.0.1:" + std::to_string(port) + "/live";
    RtmpReceiver receiver(scratch.path(), 1, server + "/runningkey7");
    ASSERT_TRUE(korvane.frames_until([&] { return listening_on(port); }, 20s)) << "the receiver never listened";

    // The stream starts in OBS itself; no frame runs meanwhile, so the App hasn't heard of it when
    // Start Stream is pressed.
    auto obs = behind_korvanes_back();
    obs.call("SetStreamServiceSettings",
             {{"streamServiceType", "rtmp_custom"}, {"streamServiceSettings", {{"server", server}, {"key", "runningkey7"}}}});
    obs.call("StartStream");
    for (int i = 0; i < 200 && !obs.call("GetStreamStatus")["outputActive"].get<bool>(); ++i)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(obs.call("GetStreamStatus")["outputActive"].get<bool>());
    const auto pressed = app.now();
    app.going_live_desk().start_stream();

    ASSERT_TRUE(korvane.frames_until([&] { return said(app, "OBS was already streaming: that stream goes on.", pressed); },
                                     30s))
        << said_lines(app);
    // Past the 8 seconds a start may take: still live, never called failed, no OBS error.
    const auto until = std::chrono::steady_clock::now() + 12s;
    korvane.frames_until([&] { return std::chrono::steady_clock::now() >= until; }, 20s);
    EXPECT_TRUE(app.going_live_desk().going_live().stream_active);
    EXPECT_TRUE(app.obs_connection_desk().obs_view().streaming);
    EXPECT_FALSE(said(app, "Stream connection failed", pressed)) << said_lines(app);
    EXPECT_FALSE(said(app, "OutputRunning", pressed)) << said_lines(app);
    EXPECT_TRUE(receiver.heard());
    const auto bytes = obs.call("GetStreamStatus")["outputBytes"].get<std::uint64_t>();
    EXPECT_GT(bytes, 0u);
    obs.call("StopStream");
    EXPECT_TRUE(korvane.frames_until([&] { return !app.going_live_desk().going_live().stream_active; }, 30s)) << said_lines(app);
}
