// The App on its real OBS control and Korvane's own private OBS (Debian's OBS 29 under Xvfb, in a
// home of the test's own): a recording started behind Korvane's back is learnt as it starts and
// read again by the next connection; the close dialog warns while it runs; closing leaves OBS
// running and recording, and only once the recording stopped does a close let OBS quit. A run
// that never connected asks OBS before it lets it quit.
#include "app_on_private_obs.h"
#include "app/texts.h"
#include "diagnostics/log.h"
#include "private_obs/profile.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <thread>

using namespace std::chrono_literals;
using namespace test_support;
using namespace private_obs_rig;

TEST(ClosingWhileObsRecords, ObsKeepsRecordingAndOnlyQuitsOnceTheRecordingStopped) {
    PrivateObsHome home;
    {
        Korvane korvane;
        ASSERT_TRUE(korvane.connect()) << "never connected";
        const auto obs_pid = private_obs::running_pid();
        ASSERT_TRUE(obs_pid);
        auto obs = behind_korvanes_back();
        EXPECT_FALSE(korvane.app->obs_connection_desk().obs_view().recording);

        // Started behind Korvane's back: the App learns it from OBS.
        std::filesystem::create_directories(obs.call("GetRecordDirectory")["recordDirectory"].get<std::string>());
        obs.call("StartRecord");
        ASSERT_TRUE(korvane.frames_until([&] { return korvane.app->obs_connection_desk().obs_view().recording; }, 30s))
            << "the recording never reached the App";
        ASSERT_TRUE(korvane.frames_until([&] { return obs_records(obs); }, 30s)) << "OBS never got to record";

        // With the guest room open the close is held, and the dialog warns that OBS records.
        korvane.app->guest_desk().note_room_running();
        EXPECT_FALSE(korvane.app->on_close_requested());
        korvane.ui.frame(*korvane.app);
        EXPECT_TRUE(korvane.ui.drawn.has(app::texts::close_live_line));
        korvane.ui.frame(*korvane.app, {app::texts::cancel});

        // Closed without the room: nothing held, nothing confirmed. The guests stay and OBS is
        // not asked to quit.
        korvane.app->guest_desk().note_room_stopped({});
        ASSERT_TRUE(korvane.app->on_close_requested());
        korvane.leave_a_guest_to_hang_up();
        korvane.app->on_exit();
        EXPECT_EQ(korvane.private_obs->quits, 0);
        EXPECT_FALSE(korvane.hung_up());
        EXPECT_EQ(private_obs::running_pid(), obs_pid);
        EXPECT_TRUE(obs_records(obs));
    }

    // The next run finds OBS recording on connecting, with no event to tell it; a close lets OBS
    // quit only after the recording stopped.
    Korvane korvane;
    ASSERT_TRUE(korvane.connect()) << "never connected again";
    EXPECT_TRUE(korvane.app->obs_connection_desk().obs_view().recording) << "not read on connecting";
    auto obs = behind_korvanes_back();
    ASSERT_TRUE(obs_records(obs));
    obs.call("StopRecord");
    ASSERT_TRUE(korvane.frames_until([&] { return !korvane.app->obs_connection_desk().obs_view().recording; }, 30s))
        << "the stop never reached the App";
    ASSERT_TRUE(korvane.app->on_close_requested());
    korvane.leave_a_guest_to_hang_up();
    korvane.app->on_exit();
    EXPECT_EQ(korvane.private_obs->quits, 1);
    EXPECT_TRUE(korvane.hung_up());
    bool quit = false;
    for (int i = 0; i < 300 && !quit; ++i) {
        quit = !private_obs::running_pid().has_value();
        if (!quit) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(quit) << "Korvane's OBS should have quit";
}

// A run that never connected doesn't know what OBS does. OBS recording for an earlier run is
// asked and keeps running and recording; once nothing goes out, such a close lets OBS quit.
TEST(ClosingWhileObsRecords, ARunThatNeverConnectedLeavesTheRecordingGoing) {
    PrivateObsHome home;
    // The earlier run's OBS, recording.
    auto access = private_obs::prepare_profile("/usr/bin/obs");
    ASSERT_TRUE(access) << access.error();
    ASSERT_TRUE(private_obs::launch(access->port));
    bool answers = false;
    for (int i = 0; i < 900 && !answers; ++i) {
        answers = port_answers(access->port);
        if (!answers) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(answers) << "OBS never answered";
    const auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    auto obs = behind_korvanes_back();
    std::filesystem::create_directories(obs.call("GetRecordDirectory")["recordDirectory"].get<std::string>());
    obs.call("StartRecord");
    bool recording = false;
    for (int i = 0; i < 300 && !recording; ++i) {
        recording = obs_records(obs);
        if (!recording) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(recording) << "OBS never got to record";

    {
        Korvane korvane;
        ASSERT_TRUE(korvane.app->on_close_requested());
        korvane.app->on_exit();
        EXPECT_FALSE(korvane.app->obs_connection_desk().obs_view().connected_once);
        EXPECT_EQ(korvane.private_obs->quits, 0);
        EXPECT_EQ(korvane.private_obs->asked_quits, 1);
    }
    EXPECT_EQ(private_obs::running_pid(), obs_pid);
    EXPECT_TRUE(obs_records(obs));
    EXPECT_NE(diagnostics::recent_log(20).find("keeps running: its outputs are live"), std::string::npos)
        << diagnostics::recent_log(20);

    obs.call("StopRecord");
    for (int i = 0; i < 300 && recording; ++i) {
        recording = obs_records(obs);
        if (recording) std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(recording) << "the recording never stopped";
    {
        Korvane korvane;
        ASSERT_TRUE(korvane.app->on_close_requested());
        korvane.app->on_exit();
        EXPECT_EQ(korvane.private_obs->asked_quits, 1);
    }
    bool quit = false;
    for (int i = 0; i < 300 && !quit; ++i) {
        quit = !private_obs::running_pid().has_value();
        if (!quit) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(quit) << "Korvane's OBS should have quit once nothing went out";
}
