// Korvane itself under Xvfb with its own private OBS (Debian's OBS 29) in a home of the test's
// own: it starts OBS and connects by itself, reconnects after OBS is killed, and on a close with
// nothing live or unsaved lets its OBS quit; an OBS it can't ask at the close keeps running.
#include "support/build_paths.h"
#include "gui/korvane_window.h"
#include "korvane_with_obs.h"
#include "private_obs/process.h"
#include "private_obs/profile.h"
#include "private_obs/watchdog.h"
#include "process/child_process.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

constexpr const char* connected_line = "Connected to OBS — Studio Mode enabled.";

}  // namespace

TEST(KorvaneWithPrivateObs, ConnectsByItselfReconnectsAfterAKillAndLetsObsQuitOnClose) {
    KorvaneWithObs k;
    k.start();
    ASSERT_FALSE(gui_test::wait_for_window(gui_test::untitled_title, k.xvfb.display()).empty());
    ASSERT_TRUE(k.wait_for_line(connected_line, 1, 150s)) << k.log();
    auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid.has_value()) << "Korvane's OBS runs";

    // OBS killed: the connection is reported lost, and Korvane starts OBS again and reconnects.
    ::kill(*obs_pid, SIGKILL);
    EXPECT_TRUE(k.wait_for_line("OBS connection lost.", 1, 30s)) << k.log();
    EXPECT_TRUE(k.wait_for_line("Reconnecting to OBS… (attempt 1)", 1, 30s)) << k.log();
    ASSERT_TRUE(k.wait_for_line(connected_line, 2, 150s)) << k.log();
    auto relaunched = private_obs::running_pid();
    ASSERT_TRUE(relaunched.has_value());
    EXPECT_NE(*relaunched, *obs_pid);

    // A close with nothing unsaved and nothing live: the window closes and OBS quits cleanly.
    ::kill(*k.korvane, SIGTERM);
    int status = 0;
    bool ended = false;
    for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
        if (::waitpid(*k.korvane, &status, WNOHANG) == *k.korvane) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(ended) << "Korvane should close on SIGTERM";
    k.korvane.reset();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(k.wait_for_line("exit: asking Korvane's OBS to quit", 1, 1s)) << k.log();
    bool quit = false;
    for (int i = 0; i < 300 && !quit; ++i) {
        quit = !private_obs::running_pid().has_value();
        if (!quit) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(quit) << "Korvane's OBS should have quit";
}

// Korvane's OBS runs but hangs (stopped, as one frozen on a dialog would be), so Korvane never
// connects and can't ask it what it sends out: it may be recording for an earlier run. Closing
// Korvane leaves it running, never ended by force, and the log says why.
TEST(KorvaneWithPrivateObs, ClosingWhileNotConnectedLeavesAHungObsRunningAndSaysWhy) {
    KorvaneWithObs k;
    {
        auto lock = private_obs::LaunchLock::acquire();
        ASSERT_TRUE(lock) << lock.error();
        auto access = private_obs::prepare_profile("/usr/bin/obs");
        ASSERT_TRUE(access) << access.error();
        ScopedEnv software{"LIBGL_ALWAYS_SOFTWARE", "1"};
        auto launched = private_obs::launch(access->port);
        ASSERT_TRUE(launched) << launched.error();
        bool answers = false;
        for (auto until = std::chrono::steady_clock::now() + 90s; !answers && std::chrono::steady_clock::now() < until;)
            answers = private_obs::port_answers(access->port, 200ms);
        ASSERT_TRUE(answers) << "OBS never listened";
    }
    auto obs_pid = private_obs::running_pid();
    ASSERT_TRUE(obs_pid);
    ::kill(*obs_pid, SIGSTOP);

    k.start();
    ASSERT_FALSE(gui_test::wait_for_window(gui_test::untitled_title, k.xvfb.display()).empty());
    ::kill(*k.korvane, SIGTERM);
    int status = 0;
    bool ended = false;
    for (auto until = std::chrono::steady_clock::now() + 90s; !ended && std::chrono::steady_clock::now() < until;) {
        ended = ::waitpid(*k.korvane, &status, WNOHANG) == *k.korvane;
        if (!ended) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(ended) << "Korvane should close on SIGTERM";
    k.korvane.reset();
    EXPECT_EQ(k.count(k.log(), "Connected to OBS"), 0u) << k.log();
    EXPECT_EQ(private_obs::running_pid(), obs_pid) << "an OBS whose state is unknown is never ended";
    EXPECT_EQ(k.count(k.log(), "keeps running: Korvane isn't connected and couldn't ask it what it sends out"), 1u)
        << k.log();
}
