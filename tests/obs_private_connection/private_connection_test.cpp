// The connection task with Korvane's own private OBS (Debian's OBS 29 under Xvfb, in a home of
// the test's own): the plugin installed while OBS is not running, the launch, identify and set-up,
// a killed OBS reported as a lost connection and as a crash, the relaunch, and the end of
// relaunching after three crashes: only of an OBS this process launched, never of one started
// elsewhere or ended by Korvane itself.
#include "diagnostics/log.h"
#include "obs/connection_task.h"
#include "obs/private_obs_local.h"
#include "obs_crash/obs_crash.h"
#include "private_obs/folders.h"
#include "private_obs/plugin_install.h"
#include "private_obs/port_owner.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"

#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/port_squatter.h"
#include "support/program_run.h"
#include "support/ui_events.h"
#include "support/obs_test_client.h"
#include "support/private_obs_profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using namespace test_support;
namespace ui = obs::ui_event;

namespace {

struct PrivateObs {
    IsolatedHome home;
    test_support::PrivateObsAtTenFrames ten_frames;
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
    // `startup_grace`: how long OBS must have been connected for its crash to count as mid-show.
    std::vector<obs::UiEvent> connect(bool operator_asked = false,
                                      std::chrono::seconds startup_grace = obs_crash::startup_grace) {
        return connect_with(obs::private_obs_local("/usr/bin/obs", startup_grace), operator_asked);
    }
    std::vector<obs::UiEvent> connect_with(obs::LocalObs local, bool operator_asked = false) {
        obs::ConnectRequest request{"localhost", 4455, "", {}, operator_asked};
        EXPECT_TRUE(obs::connect(*handle, std::move(request), std::move(local)));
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
        ASSERT_TRUE(wait_for_lost(30s)) << "no ConnectionLost after killing OBS";
        EXPECT_FALSE(handle->is_connected());
        // Gone, and its reaper has seen how it ended: the next connect's crash check reads that.
        ASSERT_TRUE(eventually(
            [&] {
                const auto last = private_obs::last_exit();
                return !private_obs::running_pid() && last && last->pid == *pid;
            },
            30s))
            << "OBS's process " << *pid << " was never seen to end";
    }
};

// This process's sockets whose peer has closed while this side still holds them (CLOSE-WAIT).
std::size_t half_closed_sockets() {
    std::set<std::string> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(read_file(table));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::vector<std::string> f(std::istream_iterator<std::string>(fields), {});
            if (f.size() > 9 && f[3] == "08") inodes.insert("socket:[" + f[9] + "]");
        }
    }
    std::size_t held = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (inodes.count(std::filesystem::read_symlink(fd.path(), ec).string())) ++held;
    }
    return held;
}

std::string last_reason(const std::vector<obs::UiEvent>& events) {
    auto gone = events_of<ui::Disconnected>(events);
    return gone.empty() ? "" : gone.back().reason;
}

// For a failure's message: what a connect reported, then what Korvane logged of its OBS.
std::string story(const std::vector<obs::UiEvent>& events) {
    std::string told = "reported:";
    for (const auto& event : events) told += std::string(" ") + obs::ui_event_name(event);
    for (const auto& status : events_of<ui::Status>(events)) told += "\nstatus: " + status.text;
    return told + "\nlogged:\n" + diagnostics::recent_log(40);
}

bool wait_until_gone(std::chrono::seconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        if (!private_obs::running_pid()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// Korvane's OBS started by another process, as an earlier run of Korvane leaves it: running,
// its WebSocket answering, never connected to by this process.
std::optional<pid_t> start_elsewhere() {
    auto run = run_program({built_program("korvane-dev"), "private-obs", "launch", "--wait", "90"},
                           {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, 150s);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("obs-websocket answers on port"), std::string::npos) << run.out;
    return private_obs::running_pid();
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
        ObsTestClient inspector(login.port, login.password.reveal());
        EXPECT_EQ(inspector.call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
        EXPECT_EQ(inspector.call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane B");
    }

    // Killed: a lost connection; the next connect records the crash and starts OBS again.
    obs.kill_obs();
    auto second = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(second.back())) << last_reason(second);
    EXPECT_EQ(events_of<ui::ObsCrashNotice>(second).size(), 1u);

    // Killed while it wrote a line, OBS's log can end part way through a character.
    obs.kill_obs();
    auto logs = private_obs::logs_dir();
    auto killed_log = logs ? private_obs::newest_log(*logs) : std::nullopt;
    ASSERT_TRUE(killed_log);
    std::ofstream(*killed_log, std::ios::app | std::ios::binary) << "12:00:00.000: User added source '\xE2\x94";
    auto third = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(third.back())) << last_reason(third);
    EXPECT_EQ(events_of<ui::ObsCrashNotice>(third).size(), 1u) << story(third);

    // The third crash within the window: no more relaunching.
    obs.kill_obs();
    auto fourth = obs.connect();
    EXPECT_EQ(events_of<ui::ObsCrashNotice>(fourth).size(), 1u) << story(fourth);
    EXPECT_EQ(last_reason(fourth),
              "OBS keeps crashing on startup. Korvane has stopped restarting it so you can look at the crash — Help > "
              "Show OBS Crash Log.");
    EXPECT_FALSE(private_obs::running_pid().has_value());

    // The operator's own Connect launches all the same.
    auto fifth = obs.connect(true);
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(fifth.back())) << last_reason(fifth);
    EXPECT_TRUE(events_of<ui::ObsCrashNotice>(fifth).empty()) << "the crash was told already";
}

// An OBS that had been connected for a while and is then killed crashed mid-show: however
// often that happens, each next connect launches it again at once.
TEST(PrivateObsConnection, AnOBSKilledMidShowIsRelaunchedEveryTime) {
    PrivateObs obs;
    constexpr auto grace = 1s;
    auto first = obs.connect(false, grace);
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(first.back())) << last_reason(first);
    for (int kill = 1; kill <= 4; ++kill) {
        // The show runs past the start-up grace before OBS dies.
        std::this_thread::sleep_for(grace + 500ms);
        obs.kill_obs();
        auto again = obs.connect(false, grace);
        ASSERT_TRUE(std::holds_alternative<ui::Connected>(again.back())) << "kill " << kill << ": " << last_reason(again);
        auto notices = events_of<ui::ObsCrashNotice>(again);
        ASSERT_EQ(notices.size(), 1u) << "kill " << kill << "\n" << story(again);
        EXPECT_TRUE(notices[0].text.ends_with(" It was restarted.")) << notices[0].text;
    }
    // The lost connections' sockets are all closed on this side too.
    bool none_left = false;
    for (int i = 0; i < 100 && !none_left; ++i) {
        none_left = half_closed_sockets() == 0;
        if (!none_left) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(none_left) << half_closed_sockets() << " sockets in CLOSE-WAIT";
}

// Another program takes the port Korvane chose before OBS starts: OBS can't listen there, and
// Korvane never identifies with the other program. Its own OBS ends up on a new port, connected.
TEST(PrivateObsConnection, APortTakenBeforeOBSStartsEndsWithOBSOnANewPortConnected) {
    PrivateObs obs;
    auto local = obs::private_obs_local("/usr/bin/obs");
    std::optional<PortSquatter> squatter;
    local.prepare_profile = [prepare = local.prepare_profile, &squatter]() {
        auto access = prepare();
        // The first port is gone by the time OBS binds it.
        if (access && !squatter) squatter.emplace(access->port);
        return access;
    };
    auto events = obs.connect_with(std::move(local));
    ASSERT_TRUE(squatter);
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(events.back())) << last_reason(events);
    auto login = events_of<ui::ObsLogin>(events).back();
    EXPECT_NE(login.port, squatter->port);
    auto pid = private_obs::running_pid();
    ASSERT_TRUE(pid);
    EXPECT_EQ(private_obs::port_owner(login.port, *pid), private_obs::PortOwner::Process);
    ObsTestClient inspector(login.port, login.password.reveal());
    EXPECT_EQ(inspector.call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
}

// A hung OBS (here stopped, as one frozen on a dialog would be) ignores the request to quit;
// quitting goes on to firmer means until it has ended.
TEST(PrivateObsConnection, AnOBSThatIgnoresTheQuitRequestIsMadeToEnd) {
    PrivateObs obs;
    auto first = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(first.back())) << last_reason(first);
    auto pid = private_obs::running_pid();
    ASSERT_TRUE(pid);
    obs.handle.reset();
    ::kill(*pid, SIGSTOP);
    private_obs::QuitWaits waits{.close = 1s, .interrupt = 10s, .terminate = 5s, .kill = 5s};
    EXPECT_TRUE(private_obs::quit_and_wait(waits));
    EXPECT_FALSE(private_obs::running_pid().has_value());
}

// After the stream, no file of the private OBS holds the key: neither service.json nor the
// backup OBS keeps of the service it replaced, in no field (the key may also sit in the RTMP
// login's password); the files with secrets are the user's alone.
TEST(PrivateObsConnection, NoStreamKeyStaysOnDiskAfterTheTakeBack) {
    PrivateObs obs;
    auto first = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(first.back())) << last_reason(first);
    auto login = events_of<ui::ObsLogin>(first).back();
    const std::string key = "live_5c1e7d-secret-stream-key";
    {
        // Handed over twice, as two streams would: the second save makes the first a backup.
        ObsTestClient client(login.port, login.password.reveal());
        for (int i = 0; i < 2; ++i)
            client.call("SetStreamServiceSettings",
                        {{"streamServiceType", "rtmp_custom"},
                         {"streamServiceSettings",
                          {{"server", "rtmp://127.0.0.1/live"}, {"key", key}, {"password", key}}}});
    }
    obs.handle->restore_stream_service();

    auto home = private_obs::obs_home();
    ASSERT_TRUE(home);
    std::vector<std::string> holding, open_to_others, backups;
    auto look = [&] {
        holding.clear(), open_to_others.clear(), backups.clear();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(*home)) {
            if (!entry.is_regular_file()) continue;
            if (read_file(entry.path()).find(key) != std::string::npos) holding.push_back(entry.path().string());
            auto name = entry.path().filename().string();
            if (name == "service.json.bak") backups.push_back(entry.path().string());
            bool secret = name.starts_with("service.json") || name == "global.ini";
            auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
            if (secret && (entry.status().permissions() & others) != std::filesystem::perms::none)
                open_to_others.push_back(entry.path().string());
        }
        return holding.empty() && open_to_others.empty();
    };
    for (int i = 0; i < 150 && !look(); ++i) std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(holding.empty()) << testing::PrintToString(holding);
    EXPECT_TRUE(open_to_others.empty()) << testing::PrintToString(open_to_others);
    EXPECT_FALSE(backups.empty()) << "OBS keeps a backup of the service it replaced";
}

// An OBS this process did not launch (an earlier run's) that dies before any connection is a
// crash to tell, but no start-up crash of the OBS this run starts: however often it happens, the
// connection goes on launching OBS.
TEST(PrivateObsConnection, CrashesOfAnOBSStartedElsewhereNeverHoldTheLaunchBack) {
    PrivateObs obs;
    auto local = obs::private_obs_local("/usr/bin/obs");
    for (int crash = 1; crash <= 3; ++crash) {
        auto pid = start_elsewhere();
        ASSERT_TRUE(pid) << "crash " << crash;
        ::kill(*pid, SIGKILL);
        ASSERT_TRUE(wait_until_gone(15s));
        if (crash == 3) break;
        auto finding = local.check_crash();
        ASSERT_TRUE(finding) << "crash " << crash << " is a crash";
        EXPECT_FALSE(finding->stop_restarting) << "crash " << crash;
    }
    auto events = obs.connect();
    ASSERT_TRUE(std::holds_alternative<ui::Connected>(events.back())) << last_reason(events);
    EXPECT_EQ(events_of<ui::ObsCrashNotice>(events).size(), 1u);
    EXPECT_TRUE(obs_crash::CrashHistory::load().obs_timeline.empty());
}

// An OBS this process did not launch (as at Korvane's next start, after its exit ended its OBS by
// force because it didn't quit) is no crash at the next check: the quit noted its end. A later
// OBS killed from outside is a crash again, whatever the note of the earlier one says.
TEST(PrivateObsConnection, AnEndKorvanesQuitForcedIsNoCrashInALaterRun) {
    PrivateObs obs;
    auto local = obs::private_obs_local("/usr/bin/obs");
    auto pid = start_elsewhere();
    ASSERT_TRUE(pid);
    ::kill(*pid, SIGSTOP);
    const private_obs::QuitWaits firm{.close = 500ms, .interrupt = 0ms, .terminate = 5s, .kill = 5s};
    ASSERT_TRUE(private_obs::quit_and_wait(firm));
    ASSERT_TRUE(wait_until_gone(15s));
    const auto noted = private_obs::noted_quit();
    ASSERT_TRUE(noted);
    EXPECT_TRUE(noted->forced);
    EXPECT_FALSE(local.check_crash()) << "the OBS Korvane's quit ended by force is called a crash";

    pid = start_elsewhere();
    ASSERT_TRUE(pid);
    EXPECT_FALSE(private_obs::noted_quit()) << "a launch keeps the note of an earlier run";
    ::kill(*pid, SIGKILL);
    ASSERT_TRUE(wait_until_gone(15s));
    EXPECT_TRUE(local.check_crash()) << "an OBS killed from outside is a crash";
}

// An OBS this process did not launch gives no word of how it ended but its log: one that quits
// in order when asked is noted so, but one that dies of a signal from elsewhere while Korvane
// waits for its quit is no clean end, and the next check tells the crash.
TEST(PrivateObsConnection, AnOBSStartedElsewhereThatDiesDuringTheQuitIsACrash) {
    PrivateObs obs;
    auto local = obs::private_obs_local("/usr/bin/obs");
    auto app_log = [] { return read_file(*private_obs::data_dir() / "logs" / "app.log"); };

    ASSERT_TRUE(start_elsewhere());
    ASSERT_TRUE(private_obs::quit_and_wait());
    auto noted = private_obs::noted_quit();
    ASSERT_TRUE(noted) << app_log();
    EXPECT_FALSE(noted->forced);
    EXPECT_FALSE(local.check_crash()) << "an OBS that finished the quit asked of it is called a crash";

    auto pid = start_elsewhere();
    ASSERT_TRUE(pid);
    // Held, so that it is still there when the quit has been asked, and dies before it can finish.
    ::kill(*pid, SIGSTOP);
    const std::string asked = "asked to quit with Korvane, process " + std::to_string(*pid);
    std::atomic<bool> quit_ended{false};
    std::thread quitting([&] {
        EXPECT_TRUE(private_obs::quit_and_wait({.close = 60s}));
        quit_ended = true;
    });
    EXPECT_TRUE(eventually([&] { return app_log().find(asked) != std::string::npos; }, 30s));
    ::kill(*pid, SIGKILL);
    quitting.join();
    ASSERT_TRUE(quit_ended);
    noted = private_obs::noted_quit();
    auto logs = private_obs::logs_dir();
    auto newest = logs ? private_obs::newest_log(*logs) : std::nullopt;
    ASSERT_TRUE(newest);
    EXPECT_FALSE(noted && noted->log_name == newest->filename().string()) << "its crash was noted as a clean end";
    EXPECT_TRUE(local.check_crash()) << "an OBS that died during the quit is no crash";
}

// Korvane's own OBS, hung before it was ever connected and ended by force (as a port move or a
// restart must end a hung OBS): its log ends without OBS's orderly shutdown, yet it is no crash
// and nothing counts towards the crash loop.
TEST(PrivateObsConnection, AnOBSKorvaneEndedByForceIsNoCrash) {
    PrivateObs obs;
    auto local = obs::private_obs_local("/usr/bin/obs");
    const private_obs::QuitWaits firm{.close = 500ms, .interrupt = 0ms, .terminate = 5s, .kill = 5s};
    for (int run = 1; run <= 3; ++run) {
        auto access = local.prepare_profile();
        ASSERT_TRUE(access) << access.error();
        ASSERT_TRUE(local.launch(access->port));
        bool answers = false;
        for (auto until = std::chrono::steady_clock::now() + 90s; !answers && std::chrono::steady_clock::now() < until;) {
            answers = port_answers(access->port);
            if (!answers) std::this_thread::sleep_for(100ms);
        }
        ASSERT_TRUE(answers) << "run " << run;
        auto pid = private_obs::running_pid();
        ASSERT_TRUE(pid);
        ::kill(*pid, SIGSTOP);
        ASSERT_TRUE(private_obs::quit_and_wait(firm));
        for (int i = 0; i < 50 && !private_obs::last_exit(); ++i) std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(private_obs::last_exit());
        EXPECT_FALSE(private_obs::last_exit()->exit_code) << "run " << run << ": ended in order, not by force";
        EXPECT_FALSE(local.check_crash()) << "run " << run;
    }
    EXPECT_TRUE(obs_crash::CrashHistory::load().obs_timeline.empty());
}
