// The set-up card's rows on a fresh home with Debian's OBS 29: OBS is found, the companion
// plugin goes into its plugins folder, the WebSocket server is turned on, and Connect connects.
// Then, with OBS running and an older plugin in its folder, the plugin row asks for OBS to quit
// and nothing is copied. The WebSocket row names the port Korvane starts OBS on, even when
// another program holds the one OBS's settings name.
#include "support/build_paths.h"
#include "private_obs/folders.h"
#include "private_obs/port_owner.h"
#include "private_obs/process.h"
#include "private_obs/profile.h"
#include "private_obs/websocket_config.h"
#include "support/obs_instance.h"
#include "support/port_squatter.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <fmt/format.h>

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;

namespace {

struct SetupObsGone {
    ~SetupObsGone() {
        if (!private_obs::running_pid()) return;
        private_obs::quit();
        for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
        if (auto left = private_obs::running_pid()) ::kill(*left, SIGKILL);
    }
};

}  // namespace

TEST(SetupRowsWithPrivateObs, AFreshHomeGetsEveryRowToOkAndConnects) {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    SetupObsGone obs_gone;
    auto run = run_program({built_program("korvane-dev"), "app", "--setup-rows", "--connect", "--seconds", "90", "--do",
                            "wait=1", "--no-exit"},
                           {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 150s);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("setup: OBS Studio | Ok | 29.0.2, Korvane's own\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(setup: Companion Plugin \| Ok \| v[^\n]+, up to date\n)")))
        << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(setup: WebSocket server \| Ok \| On, port \d+\n)"))) << run.out;
    auto plugins = private_obs::plugins_dir();
    ASSERT_TRUE(plugins);
    EXPECT_TRUE(std::filesystem::exists(*plugins / "korvane-companion" / "data" / "VERSION"));
    EXPECT_TRUE(std::filesystem::exists(*plugins / "korvane-companion" / "bin" / "64bit" / "korvane-companion.so"));
    EXPECT_NE(run.out.find("do wait=1"), std::string::npos) << "the steps run once OBS is connected\n" << run.out;

    // OBS still runs; an older plugin waits for it to quit.
    ASSERT_TRUE(private_obs::running_pid());
    auto version_file = *plugins / "korvane-companion" / "data" / "VERSION";
    write_file(version_file, "0.0.1\n");
    auto again = run_program({built_program("korvane-dev"), "app", "--setup-rows", "--seconds", "4", "--no-exit"},
                             {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 60s);
    EXPECT_NE(again.out.find("setup: Companion Plugin | Failed | An update is ready — quit OBS to install it.\n"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(read_file(version_file), "0.0.1\n") << "nothing is copied while OBS runs";
}

// OBS's settings name a port another program took since: the card says which port Korvane
// starts OBS on, and that is where OBS listens once connected.
TEST(SetupRowsWithPrivateObs, TheWebSocketRowNamesThePortOBSReallyGets) {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    SetupObsGone obs_gone;
    auto prepared = private_obs::prepare_profile("/usr/bin/obs");
    ASSERT_TRUE(prepared) << prepared.error();
    PortSquatter squatter(prepared->port);
    auto launch_port = private_obs::free_port();
    ASSERT_TRUE(launch_port);
    ASSERT_NE(*launch_port, prepared->port);

    auto run = run_program({built_program("korvane-dev"), "app", "--setup-rows", "--connect", "--seconds", "90", "--do",
                            "wait=1", "--no-exit"},
                           {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 150s);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(fmt::format("setup: WebSocket server | Ok | On, port {} when Korvane starts OBS (moved from {})\n",
                                       *launch_port, prepared->port)),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(fmt::format("setup: WebSocket server | Ok | On, port {}\n", prepared->port)), std::string::npos)
        << "the card named a port OBS never had\n"
        << run.out;
    EXPECT_NE(run.out.find("do wait=1"), std::string::npos) << "never connected\n" << run.out;
    // The row followed the port to the end.
    auto last = run.out.rfind("setup: WebSocket server | ");
    ASSERT_NE(last, std::string::npos);
    auto last_row = run.out.substr(last, run.out.find('\n', last) - last);
    EXPECT_TRUE(last_row.starts_with(fmt::format("setup: WebSocket server | Ok | On, port {}", *launch_port))) << last_row;

    auto access = private_obs::read_websocket_config();
    ASSERT_TRUE(access && *access);
    EXPECT_EQ((*access)->port, *launch_port);
    auto pid = private_obs::running_pid();
    ASSERT_TRUE(pid);
    EXPECT_EQ(private_obs::port_owner(*launch_port, *pid), private_obs::PortOwner::Process);
}
