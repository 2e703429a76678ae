// Debian's real OBS launched as Korvane's private OBS under Xvfb: prepared configuration,
// obs-websocket with the generated password, found among the processes (a decoy is not),
// hidden while it starts, shown on request, and quit in an orderly way.
#include "app/controllers.h"
#include "obs/main_window_request.h"
#include "obs/scene_assignment.h"
#include "obsws/client.h"
#include "platform/files.h"
#include "private_obs/desktop.h"
#include "private_obs/exit_watch.h"
#include "private_obs/folders.h"
#include "private_obs/process.h"
#include "private_obs/profile.h"
#include "private_obs/watchdog.h"
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/processes_with.h"
#include "support/run_async.h"
#include "support/temp_dir.h"

#include <boost/asio/thread_pool.hpp>
#include <signal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

using namespace private_obs;
using testing::HasSubstr;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

template <class F>
bool eventually(F&& condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

// Whether xwininfo finds OBS's main window (its title names the profile) mapped and viewable.
bool main_window_viewable(const std::string& display) {
    auto tree = process::capture_output({"xwininfo", "-display", display, "-root", "-tree"}).value_or("");
    std::istringstream lines(tree);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Profile: Korvane") == std::string::npos) continue;
        auto id = line.substr(line.find_first_not_of(' '));
        id = id.substr(0, id.find(' '));
        auto info = process::capture_output({"xwininfo", "-display", display, "-id", id}).value_or("");
        if (info.find("Map State: IsViewable") != std::string::npos) return true;
    }
    return false;
}

std::string app_log() { return files::read(*data_dir() / "logs" / "app.log").value_or(""); }

// Whatever happens in the test, no OBS stays behind.
struct NoObsLeftBehind {
    ~NoObsLeftBehind() {
        if (auto pid = running_pid()) {
            ::kill(*pid, SIGKILL);
            eventually([] { return !running_pid(); }, 5s);
        }
    }
};

// A home and an X display of the test's own, with no session bus, as on a machine without a
// desktop session (OBS must not start one); no OBS outlives the test.
struct ObsDesktop {
    test_support::IsolatedHome home;
    test_support::Xvfb xvfb;
    test_support::ScopedEnv env;
    test_support::TempDir runtime;
    NoObsLeftBehind cleanup;
    ObsDesktop() {
        env.set("DISPLAY", xvfb.display());
        env.set("LIBGL_ALWAYS_SOFTWARE", "1");
        env.set("QT_QPA_PLATFORM", "xcb");
        env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        env.set("XDG_RUNTIME_DIR", runtime.path().string());
    }
    // The launches' watchdogs hold X connections: the display must outlive them, or the next
    // test in this program dies with it.
    ~ObsDesktop() {
        if (auto pid = running_pid()) ::kill(*pid, SIGKILL);
        eventually([] { return !running_pid() && watchdogs_running() == 0; }, 30s);
    }
};

// Korvane's OBS prepared and launched, its WebSocket port answering; `before_launch` changes its
// files in between.
struct LaunchedObs {
    std::optional<LaunchLock> lock;
    WebsocketAccess access;
    pid_t pid = -1;
};

void launch_prepared(LaunchedObs& obs, const std::function<void()>& before_launch = {}) {
    auto lock = LaunchLock::acquire();
    ASSERT_TRUE(lock) << lock.error();
    obs.lock.emplace(std::move(*lock));
    auto access = prepare_profile("/usr/bin/obs");
    ASSERT_TRUE(access) << access.error();
    obs.access = *access;
    if (before_launch) before_launch();
    auto pid = launch(access->port);
    ASSERT_TRUE(pid) << pid.error();
    obs.pid = *pid;
    ASSERT_TRUE(eventually([&] { return port_answers(access->port, 100ms); }, 90s))
        << files::read(*console_log_path()).value_or("");
}

}  // namespace

TEST(PrivateObsLaunch, RealObsStartsHiddenAnswersShowsAndQuitsInOrder) {
    ObsDesktop desk;
    const auto& xvfb = desk.xvfb;

    auto lock = LaunchLock::acquire();
    ASSERT_TRUE(lock) << lock.error();
    ASSERT_FALSE(running_pid());
    auto access = prepare_profile("/usr/bin/obs");
    ASSERT_TRUE(access) << access.error();
    auto pid = launch(access->port);
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(eventually([&] { return port_answers(access->port, 100ms); }, 90s))
        << files::read(*console_log_path()).value_or("");

    test_support::ObsTestClient client(access->port, access->password);
    EXPECT_EQ(client.call("GetProfileList")["currentProfileName"], "Korvane");
    EXPECT_EQ(client.call("GetSceneCollectionList")["currentSceneCollectionName"], "Korvane");
    EXPECT_EQ(running_pid(), *pid);

    // The user's own OBS runs the same program; one named obs without the marker is not ours.
    test_support::TempDir bin;
    fs::copy_file("/bin/sleep", bin.path() / "obs");
    fs::permissions(bin.path() / "obs", fs::perms::owner_all);
    auto decoy = process::spawn({.argv = {(bin.path() / "obs").string(), "60"}, .parent_death_signal = SIGKILL});
    ASSERT_TRUE(decoy);
    EXPECT_EQ(running_pid(), *pid);

    // The watchdog kept OBS's window out of sight until the WebSocket had answered for 5 s.
    ASSERT_TRUE(eventually([] { return app_log().find("kept out of sight until") != std::string::npos; }, 30s));
    EXPECT_THAT(app_log(), HasSubstr("Korvane's OBS: kept out of sight until its WebSocket had answered for 5 s: an app at "));
    auto desktop = open_desktop();
    auto look = desktop->hide_windows(*pid);
    EXPECT_TRUE(look.found);
    EXPECT_TRUE(look.was_hidden) << "no window of OBS is showing";

    // "🖥 Show OBS" while not connected maps OBS's window again; without the companion plugin
    // the one-off request to the plugin gets obs-websocket's refusal, and the log says so.
    EXPECT_FALSE(main_window_viewable(xvfb.display())) << "OBS's main window was showing before Show OBS";
    show_obs_not_connected(obs::one_off_main_window_request());
    EXPECT_THAT(app_log(), HasSubstr("Korvane's OBS: shown (Show OBS), process " + std::to_string(*pid)));
    EXPECT_TRUE(main_window_viewable(xvfb.display())) << "xwininfo: OBS's main window isn't viewable";
    EXPECT_FALSE(desktop->hide_windows(*pid).was_hidden) << "a window was showing after Show OBS";
    EXPECT_TRUE(desktop->show_windows(*pid));
    ASSERT_TRUE(eventually([] { return app_log().find("main window not shown by the plugin (") != std::string::npos; }, 10s));
    EXPECT_THAT(app_log(), HasSubstr("; the app brought forward only"));
    EXPECT_THAT(app_log(), HasSubstr("vendor"));

    // The App's own link to OBS, with no connection, hides OBS again as the focus hook asks:
    // on the desktop, by the process id alone.
    ASSERT_TRUE(main_window_viewable(xvfb.display()));
    auto link = app::obs_link();
    link->show_obs_window(false);
    EXPECT_TRUE(eventually([&] { return !main_window_viewable(xvfb.display()); }, 10s)) << "OBS's window still shows";
    link.reset();

    quit();
    EXPECT_THAT(app_log(), HasSubstr("Korvane's OBS: asked to quit with Korvane, process " + std::to_string(*pid)));
    ASSERT_TRUE(eventually([] { return !running_pid(); }, 30s)) << "OBS did not quit";
    auto console = files::read(*console_log_path()).value_or("");
    EXPECT_THAT(console, HasSubstr("==== Shutting down")) << "an orderly shutdown, not a kill";
    EXPECT_THAT(console, HasSubstr("Number of memory leaks:"));
    EXPECT_TRUE(process::is_running(*decoy)) << "the decoy is left alone";
    process::stop(*decoy, SIGKILL, 1s);
    // Nothing OBS started (a D-Bus session bus of its own) outlives it.
    for (const auto& [stray, command] :
         test_support::processes_with(std::string(marker_variable) + "=" + obs_home()->string())) {
        ::kill(stray, SIGKILL);
        ADD_FAILURE() << "outlived OBS: " << command;
    }
}

// A restart's quit: an OBS stuck in its shutdown (here: stopped) after its connection dropped is
// ended once the wait is over; one whose connection never dropped is left running.
TEST(PrivateObsLaunch, RestartQuitEndsAnObsStuckInItsShutdownOnly) {
    ObsDesktop desk;
    LaunchedObs obs;
    ASSERT_NO_FATAL_FAILURE(launch_prepared(obs));
    ASSERT_EQ(::kill(obs.pid, SIGSTOP), 0);

    const QuitWaits firm{.close = 0ms, .interrupt = 5s, .terminate = 5s, .kill = 5s};
    std::stop_source never;
    RestartQuit connected;
    watch_for_exit(never.get_token(), connected, 100ms, 1s, firm);
    EXPECT_TRUE(connected.gone) << "the wait is over";
    EXPECT_EQ(running_pid(), obs.pid) << "an OBS that never let go of its connection is left alone";

    RestartQuit lost;
    lost.connection_lost = true;
    watch_for_exit(never.get_token(), lost, 100ms, 1s, firm);
    EXPECT_TRUE(lost.gone);
    EXPECT_FALSE(running_pid()) << "the stuck OBS still runs";
    EXPECT_THAT(app_log(), HasSubstr("still running after its quit for a restart; ending it firmly"));
}

// obs-websocket 5.1 ends OBS (an exception nothing catches) when it is asked for the current
// program scene of an OBS without one. A fresh Korvane OBS has its scenes from the start: a
// client that asks the moment the WebSocket answers (as outside tools do) finds "Korvane A".
// OBS names its log by the second its run starts in and writes over a log of that name: a launch
// in the second the last run started leaves that run's log (its crash) as it was.
TEST(PrivateObsLaunch, ALaunchInTheSecondTheLastRunStartedLeavesThatRunsLogAlone) {
    ObsDesktop desk;
    LaunchedObs obs;
    fs::path last_run;
    const std::string said = "the last run's crash\n";
    ASSERT_NO_FATAL_FAILURE(launch_prepared(obs, [&] {
        const auto logs = logs_dir();
        ASSERT_TRUE(logs);
        fs::create_directories(*logs);
        // Just after a second begins, the log of a run that started in it.
        const auto now = std::chrono::system_clock::now();
        std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + 20ms);
        last_run = *logs / log_name_at(std::chrono::system_clock::now());
        ASSERT_TRUE(files::write_atomic(last_run, said));
    }));
    EXPECT_TRUE(eventually([&] { return newest_log(*logs_dir()) != last_run; }, 30s)) << "OBS wrote no log of its own";
    EXPECT_TRUE(files::read(last_run) == said) << "OBS wrote its own log over " << last_run;
}

TEST(PrivateObsLaunch, AFreshObsHasAProgramSceneTheMomentItsWebSocketAnswers) {
    ObsDesktop desk;
    LaunchedObs obs;
    ASSERT_NO_FATAL_FAILURE(launch_prepared(obs));
    // The handshake is refused for a moment after the port opens.
    std::unique_ptr<test_support::ObsTestClient> early;
    ASSERT_TRUE(eventually(
        [&] {
            try {
                early = std::make_unique<test_support::ObsTestClient>(obs.access.port, obs.access.password);
            } catch (const std::exception&) {
            }
            return early != nullptr;
        },
        30s));
    auto program = early->request("GetCurrentProgramScene");
    EXPECT_EQ(program["responseData"]["currentProgramSceneName"], "Korvane A") << program.dump();
    EXPECT_EQ(early->call("GetVersion")["obsWebSocketVersion"].get<std::string>().substr(0, 2), "5.");
    EXPECT_EQ(running_pid(), obs.pid) << files::read(*console_log_path()).value_or("");
}

// Korvane reads Program and Preview through the plugin, and without it (this OBS has none; at
// OBS's quit the plugin stops answering) through the scene list: an OBS that has no program
// scene then (here its collection has none; while it quits it has cleared them) says so and
// keeps running.
TEST(PrivateObsLaunch, KorvanesSceneReadOfAnObsWithoutAProgramSceneLeavesItRunning) {
    ObsDesktop desk;
    LaunchedObs obs;
    ASSERT_NO_FATAL_FAILURE(
        launch_prepared(obs, [] { ASSERT_TRUE(files::replace(*scene_collection_path(), R"({"name":"Korvane"})")); }));

    boost::asio::thread_pool pool{2};
    obsws::ConnectOptions options;
    options.port = obs.access.port;
    options.password = obs.access.password;
    obsws::Reply<std::shared_ptr<obsws::Client>> client = obsws::failed(obsws::Error::decode("not yet"));
    ASSERT_TRUE(eventually(
        [&] {
            client = test_support::run_async(pool, obsws::Client::connect(pool.get_executor(), options));
            return client.has_value();
        },
        30s));
    auto read = test_support::run_async(pool, obs::read_scene_assignment(**client));
    ASSERT_FALSE(read);
    EXPECT_THAT(read.error().text(), HasSubstr("OBS has no program scene"));
    auto version = test_support::run_async(pool, (*client)->call("GetVersion"));
    EXPECT_TRUE(version) << "OBS ended: " << files::read(*console_log_path()).value_or("");
    EXPECT_EQ(running_pid(), obs.pid);
}

// Korvane quits its OBS while its own scene reads go on (a scene job, the set-up): once OBS's
// exit has begun the plugin says so instead of reading the scenes, and Korvane asks OBS nothing
// else about them, since OBS's own scene requests then read a frontend being torn down and end
// OBS. The quit ends in OBS's orderly shutdown, so the next start finds no crash to report.
TEST(PrivateObsLaunch, AQuitWhileKorvaneReadsTheScenesEndsInOrder) {
    ObsDesktop desk;
    LaunchedObs obs;
    ASSERT_NO_FATAL_FAILURE(launch_prepared(obs, [] {
        test_support::ObsInstance::install_companion(*config_home(), test_support::companion_build_path());
    }));
    boost::asio::thread_pool pool{2};
    obsws::ConnectOptions options;
    options.port = obs.access.port;
    options.password = obs.access.password;
    obsws::Reply<std::shared_ptr<obsws::Client>> client = obsws::failed(obsws::Error::decode("not yet"));
    ASSERT_TRUE(eventually(
        [&] {
            client = test_support::run_async(pool, obsws::Client::connect(pool.get_executor(), options));
            return client && test_support::run_async(pool, obs::current_scenes(**client)).has_value();
        },
        60s))
        << "the plugin never answered";

    std::atomic<bool> quitting{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!quitting || (*client)->is_open()) {
            (void)test_support::run_async(pool, obs::read_scene_assignment(**client));
            ++reads;
            if (!(*client)->is_open()) break;
        }
    });
    ASSERT_TRUE(eventually([&] { return reads.load() > 20; }, 30s));
    quitting = true;
    EXPECT_TRUE(quit_and_wait());
    reader.join();
    const auto console = files::read(*console_log_path()).value_or("");
    EXPECT_THAT(console, HasSubstr("Number of memory leaks:")) << console.substr(console.size() > 3000 ? console.size() - 3000 : 0);
    ASSERT_TRUE(eventually([] { return last_exit().has_value(); }, 10s));
    EXPECT_FALSE(last_exit()->signal) << "OBS ended by signal " << last_exit()->signal.value_or(0);
}
