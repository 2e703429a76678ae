// Korvane itself under Xvfb with its own private OBS (Debian's OBS 29) in a home of the test's
// own: it starts OBS and connects by itself, reconnects after OBS is killed, and on a close with
// nothing live or unsaved lets its OBS quit; an OBS it can't ask at the close keeps running.
#include "support/build_paths.h"
#include "gui/korvane_window.h"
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

struct KorvaneWithObs {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    std::filesystem::path logs = home.path() / "logs";
    std::optional<pid_t> korvane;

    ~KorvaneWithObs() {
        if (korvane) process::stop(*korvane, SIGKILL, 5s);
        if (auto pid = private_obs::running_pid()) {
            private_obs::quit();
            for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
            if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
        }
    }

    // The start-up switch makes Korvane connect once by itself, as soon as its window is up.
    void start() {
        auto pid = process::spawn({.argv = {test_support::built_program("Korvane")},
                                   .env = {{"DISPLAY", xvfb.display()},
                                           {"KORVANE_LOG_DIR", logs.string()},
                                           {"KORVANE_AUDIO_EXPANDED", "1"},
                                           {"KORVANE_WINDOW_SIZE", "1280x720"},
                                           // No update check leaves the machine.
                                           {"KORVANE_UPDATE_MANIFEST", ""},
                                           {"LIBGL_ALWAYS_SOFTWARE", "1"}},
                                   .parent_death_signal = SIGKILL,
                                   .quiet = true});
        ASSERT_TRUE(pid) << pid.error();
        korvane = *pid;
    }

    std::string log() const { return read_file(logs / "app.log"); }

    static std::size_t count(const std::string& text, const std::string& line) {
        std::size_t n = 0;
        for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    }

    // Waits until the application log holds `line` at least `times` times.
    bool wait_for_line(const std::string& line, std::size_t times, std::chrono::seconds limit) const {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (count(log(), line) >= times) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }
};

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
