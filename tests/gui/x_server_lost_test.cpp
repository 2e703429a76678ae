// Korvane under Xvfb when its X server goes away under it: the exit step runs without X, the log
// says so, and the process ends as a quit does, with status 0.
#include "korvane_window.h"
#include "process/child_process.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

using namespace test_support;
using namespace std::chrono_literals;

TEST(XServerLost, TheExitRunsAndKorvaneEndsAsAQuitDoes) {
    Xvfb xvfb;
    TempDir home;
    const auto drawn = home / "drawn-items.tsv";
    ScopedEnv drawn_items("KORVANE_DRAWN_ITEMS", drawn.string());
    auto pid = gui_test::start_korvane(xvfb, home, "1280x720");
    ASSERT_TRUE(pid) << pid.error();
    // The frame loop runs once it has written what it drew.
    std::error_code ec;
    ASSERT_TRUE(eventually([&] { return std::filesystem::file_size(drawn, ec) > 0 && !ec; }, 60s))
        << "Korvane never drew a frame";

    xvfb.kill_now();
    int status = 0;
    const bool ended = eventually([&] { return ::waitpid(*pid, &status, WNOHANG) == *pid; }, 30s);
    if (!ended) process::stop(*pid, SIGKILL, 5s);
    ASSERT_TRUE(ended) << "Korvane kept running without its X server";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    const std::string log = read_file(home / "logs/app.log");
    EXPECT_NE(log.find("was lost; ending as a quit does"), std::string::npos) << log;
    EXPECT_NE(log.find("window: ended after losing the X connection"), std::string::npos) << log;
}
