// The monitors against Korvane's private OBS with the companion plugin (Debian's OBS 29 under
// Xvfb): the App asks for the feeds once connected, both monitors wait while they start, then
// show pictures of the size asked for from the plugin's frame rings.
#include "support/build_paths.h"
#include "private_obs/process.h"
#include "support/obs_instance.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

struct MonitorsObsGone {
    ~MonitorsObsGone() {
        if (!private_obs::running_pid()) return;
        private_obs::quit();
        for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
        if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
    }
};

}  // namespace

TEST(MonitorsWithPrivateObs, BothMonitorsShowTheRingsPicturesAfterStarting) {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    MonitorsObsGone obs_gone;
    auto run = run_program({built_program("korvane-dev"), "app", "--connect", "--monitors", "--seconds", "120", "--do",
                            "pictures=60"},
                           {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 180s);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::smatch request;
    ASSERT_TRUE(std::regex_search(run.out, request, std::regex(R"(feed request (\d+x\d+) portrait no)"))) << run.out;
    const std::string size = request[1];
    for (const char* monitor : {"preview", "program"}) {
        auto starting = run.out.find(std::string("monitor ") + monitor + ": no picture status \"Starting…\"");
        auto picture = run.out.find(std::string("monitor ") + monitor + ": picture " + size + " status \"\"");
        ASSERT_NE(starting, std::string::npos) << monitor << "\n" << run.out;
        ASSERT_NE(picture, std::string::npos) << monitor << "\n" << run.out;
        EXPECT_LT(starting, picture) << monitor;
        EXPECT_LT(request.position(0), static_cast<long>(starting)) << run.out;
    }
}
