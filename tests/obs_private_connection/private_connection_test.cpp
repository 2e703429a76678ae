// The connection task with Korvane's own private OBS (Debian's OBS 29 under Xvfb, in a home of
// the test's own): the plugin installed while OBS is not running, the launch, identify and set-up,
// a killed OBS reported as a lost connection and as a crash, the relaunch, and the end of
// relaunching after three crashes.
#include "obs/connection_task.h"
#include "obs/private_obs_local.h"
#include "private_obs/folders.h"
#include "private_obs/plugin_install.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"

#include "support/obs_instance.h"
#include "support/ui_events.h"
#include "support/obs_test_client.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

using namespace std::chrono_literals;
using namespace test_support;
namespace ui = obs::ui_event;

namespace {

struct PrivateObs {
    IsolatedHome home;
    Xvfb xvfb;
    ScopedEnv env{"DISPLAY", xvfb.display()};
    ScopedEnv software{"LIBGL_ALWAYS_SOFTWARE", "1"};
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> channel;
    std::vector<obs::UiEvent> seen;

    PrivateObs() { std::tie(handle, channel) = obs::ObsHandle::create(); }
    ~PrivateObs() {
        handle.reset();
        private_obs::quit();
        for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
        if (auto pid = private_obs::running_pid()) ::kill(*pid, SIGKILL);
        // The launches' watchdogs hold X connections: the display must outlive them.
        for (int i = 0; i < 300 && private_obs::watchdogs_running() > 0; ++i) std::this_thread::sleep_for(100ms);
    }

    // Connects and waits for the task's last word: Connected or Disconnected.
    std::vector<obs::UiEvent> connect() {
        EXPECT_TRUE(obs::connect(*handle, {"localhost", 4455, "", {}}, obs::private_obs_local("/usr/bin/obs")));
        std::vector<obs::UiEvent> events;
        auto until = std::chrono::steady_clock::now() + 90s;
        while (std::chrono::steady_clock::now() < until) {
            for (auto& e : channel->drain()) {
                events.push_back(e);
                if (std::holds_alternative<ui::Connected>(e) || std::holds_alternative<ui::Disconnected>(e)) {
                    while (obs::connection_task_running()) std::this_thread::sleep_for(10ms);
                    return events;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the connection task never ended";
        return events;
    }
    bool wait_for_lost(std::chrono::seconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            for (auto& e : channel->drain()) {
                if (std::holds_alternative<ui::ConnectionLost>(e)) return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void kill_obs() {
        auto pid = private_obs::running_pid();
        ASSERT_TRUE(pid.has_value());
        ::kill(*pid, SIGKILL);
        ASSERT_TRUE(wait_for_lost(15s)) << "no ConnectionLost after killing OBS";
        EXPECT_FALSE(handle->is_connected());
        for (int i = 0; i < 50 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
    }
};

std::string last_reason(const std::vector<obs::UiEvent>& events) {
    auto gone = events_of<ui::Disconnected>(events);
    return gone.empty() ? "" : gone.back().reason;
}

}  // namespace

TEST(PrivateObsConnection, LaunchesSetsUpSurvivesKillsAndStopsAfterACrashLoop) {
    PrivateObs obs;
    auto plugins = private_obs::plugins_dir();
    ASSERT_TRUE(plugins);
    EXPECT_FALSE(std::filesystem::exists(*plugins / companion_install::bundle_name));

    auto first = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(first.back())) << last_reason(first);
    std::vector<int> phases;
    for (const auto& p : events_of<ui::ConnectionPhase>(first)) phases.push_back(p.phase);
    // Starting, then (on a slow machine, after 8 s) waiting for OBS, then setting up.
    EXPECT_TRUE(phases == (std::vector<int>{0, 2}) || phases == (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(obs.handle->launching_obs()->load());
    EXPECT_EQ(events_of<ui::ObsLogin>(first).size(), 1u);
    EXPECT_TRUE(events_of<ui::ObsCrashNotice>(first).empty());
    // The plugin went in before OBS started, and OBS loaded it.
    EXPECT_EQ(companion_install::bundle_version(*plugins / companion_install::bundle_name),
              companion_install::carried_version());
    EXPECT_FALSE(events_of<ui::PluginAnswered>(first).empty());
    auto login = events_of<ui::ObsLogin>(first).back();
    {
        ObsTestClient inspector(login.port, login.password);
        EXPECT_EQ(inspector.call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
        EXPECT_EQ(inspector.call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane B");
    }

    // Killed: a lost connection; the next connect records the crash and starts OBS again.
    obs.kill_obs();
    auto second = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(second.back())) << last_reason(second);
    EXPECT_EQ(events_of<ui::ObsCrashNotice>(second).size(), 1u);

    obs.kill_obs();
    auto third = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(third.back())) << last_reason(third);

    // The third crash within the window: no more relaunching.
    obs.kill_obs();
    auto fourth = obs.connect();
    EXPECT_EQ(events_of<ui::ObsCrashNotice>(fourth).size(), 1u);
    EXPECT_EQ(last_reason(fourth),
              "OBS keeps crashing on startup. Korvane has stopped restarting it so you can look at the crash — Help > "
              "Show OBS Crash Log.");
    EXPECT_FALSE(private_obs::running_pid().has_value());
}
