// Launching, finding and quitting Korvane's OBS, with a stand-in `obs` script; and the
// watchdog's decisions over a scripted desktop.
#include "fake_obs.h"
#include "private_obs/discovery.h"
#include "private_obs/folders.h"
#include "private_obs/installed.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"
#include "process/child_process.h"
#include "support/temp_dir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace private_obs;
using test_support::read_file;
using testing::HasSubstr;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Empty lines between others are kept, but a closing newline adds no empty last entry: "a\n\nb\n"
// gives "a", "", "b", and an empty text gives nothing.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        // On a last line without a newline, nl is npos; npos - start is still longer than what is
        // left, so substr takes the rest.
        out.push_back(text.substr(start, nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Polls every 20 ms, so the condition must bear being called many times. The last look comes after
// the deadline, so a test held up past its limit by a busy machine still gets a verdict on the
// present state.
template <class F>
bool eventually(F&& condition, std::chrono::milliseconds limit = 5s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

std::string app_log() { return read_file(*data_dir() / "logs" / "app.log"); }

// A home with a recorded stand-in OBS, and no display (so windows are out of reach).
struct FakeObsHome {
    // Members are built in this order, and the home has to come first: bin is taken from its path,
    // and the constructor records the OBS in it.
    test_support::IsolatedHome home;
    test_support::ScopedEnv no_display{"DISPLAY", std::nullopt};
    fs::path bin = home.path() / "bin";
    fs::path obs;
    FakeObsHome() {
        fs::create_directories(bin);
        obs = private_obs_test::write_fake_obs(bin);
        // GoogleTest's ASSERT_ macros return from the function and can't be used in a constructor,
        // so a failed record is only noted here and the test goes on.
        EXPECT_TRUE(ensure_installed_record(obs));
    }
    // The body runs before any member is destroyed, so running_pid() still looks with the test's
    // own home in place. This also covers a test that stopped early at an ASSERT.
    ~FakeObsHome() {
        if (auto pid = running_pid()) ::kill(*pid, SIGKILL);
    }
};

}  // namespace

// The home has no record of an installed OBS, so launch() must fail before it creates the console
// log, not merely before it starts a process.
TEST(PrivateObsProcess, NotInstalledTouchesNoConsoleLog) {
    test_support::IsolatedHome home;
    auto pid = launch(4475);
    ASSERT_FALSE(pid);
    EXPECT_EQ(pid.error(), "Korvane's OBS isn't installed.");
    EXPECT_FALSE(fs::exists(*console_log_path()));
    EXPECT_FALSE(running_pid());
}

TEST(PrivateObsProcess, LaunchesWithItsArgumentsEnvironmentAndConsoleLog) {
    FakeObsHome f;
    auto pid = launch(4476);
    ASSERT_TRUE(pid) << pid.error();
    // args.txt and env.txt are read without a wait of their own once cwd.txt exists, so the script
    // has to write cwd.txt after them.
    ASSERT_TRUE(eventually([&] { return fs::exists(f.bin / "cwd.txt"); }));
    EXPECT_EQ(lines_of(read_file(f.bin / "args.txt")),
              (std::vector<std::string>{"--multi", "--disable-updater", "--disable-missing-files-check", "--profile",
                                        "Korvane", "--collection", "Korvane"}));
    auto env = lines_of(read_file(f.bin / "env.txt"));
    EXPECT_THAT(env, testing::Contains("XDG_CONFIG_HOME=" + config_home()->string()));
    EXPECT_THAT(env, testing::Contains("KORVANE_HIDE_MAIN_WINDOW=1"));
    EXPECT_THAT(env, testing::Contains(std::string("KORVANE_PRIVATE_OBS=") + obs_home()->string()));
    EXPECT_THAT(env, testing::Contains("HOME=" + f.home.path().string())) << "the application's own environment too";
    // The variable must be there exactly when ndi_runtime_dir() has a value, so the test holds on
    // machines with and without an NDI runtime.
    bool ndi = std::any_of(env.begin(), env.end(), [](auto& l) { return l.starts_with("NDI_RUNTIME_DIR_V6="); });
    EXPECT_EQ(ndi, ndi_runtime_dir().has_value());
    EXPECT_EQ(lines_of(read_file(f.bin / "cwd.txt")), std::vector<std::string>{f.bin.string()});
    // Only the error line is waited for; the next check reads the log at once, so the script must
    // print its "running" line first.
    ASSERT_TRUE(eventually([&] { return read_file(*console_log_path()).find("fake obs error") != std::string::npos; }));
    EXPECT_THAT(read_file(*console_log_path()), HasSubstr("fake obs running"));
    EXPECT_THAT(app_log(), HasSubstr("Korvane's OBS: started, process " + std::to_string(*pid) + ", port 4476"));

    EXPECT_EQ(running_pid(), *pid);
    EXPECT_EQ(obs_running_info(), std::make_pair(true, *pid));
    // The port differs from the first launch's, so the refusal comes from the running process and
    // not from a port in use.
    auto second = launch(4477);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "Korvane's OBS is running already (process " + std::to_string(*pid) + ").");

    EXPECT_FALSE(last_exit()) << "still running";
    quit();  // no display here: OBS gets SIGINT, which it shuts down on in order
    // Read straight after quit() returns: the line must be in the log by then, while the end of
    // the process may come later and is waited for.
    EXPECT_THAT(app_log(), HasSubstr("Korvane's OBS: asked to quit with Korvane, process " + std::to_string(*pid)));
    ASSERT_TRUE(eventually([] { return !running_pid(); }));

    // The next launch starts a fresh console log.
    test_support::write_file(*console_log_path(), "old run's output that must go\n");
    auto again = launch(4476);
    ASSERT_TRUE(again);
    // Without this wait, the check for the old text could look at the log before the new run has
    // written anything.
    ASSERT_TRUE(eventually([&] { return read_file(*console_log_path()).find("fake obs error") != std::string::npos; }));
    EXPECT_THAT(read_file(*console_log_path()), testing::Not(HasSubstr("old run")));

    // A crash: the reaper keeps the signal for the crash check before the next launch.
    ::kill(*again, SIGSEGV);
    ASSERT_TRUE(eventually([] { return last_exit().has_value(); }));
    // The first OBS ended in this test too; the process id ties the record to the second one.
    EXPECT_EQ(last_exit()->pid, *again);
    EXPECT_EQ(last_exit()->signal, SIGSEGV);
}

// The readiness probe's glance lists every process at most every few seconds while none of ours
// runs, so the OBS this process starts must be seen without the list, and its end at once.
TEST(PrivateObsProcess, AGlanceSeesTheLaunchedObsAtOnceAndItsEnd) {
    FakeObsHome f;
    // This look also starts the interval in which the list isn't read again, which is what makes
    // the glance after the launch a real test.
    EXPECT_FALSE(running_pid_glance()) << "nothing running: the whole list was read just now";
    auto pid = launch(4478);
    ASSERT_TRUE(pid) << pid.error();
    ASSERT_TRUE(eventually([&] { return fs::exists(f.bin / "cwd.txt"); }));
    EXPECT_EQ(running_pid_glance(), *pid) << "started here: seen though the list was read moments ago";
    quit();
    ASSERT_TRUE(eventually([] { return !running_pid_glance(); }));
    EXPECT_FALSE(running_pid());
}

TEST(PrivateObsProcess, ADecoyOrAZombieIsNotKorvanesObs) {
    FakeObsHome f;
    // Another process called obs, from the same program, without the marker: the user's own.
    auto decoy = process::spawn({.argv = {f.obs.string(), "--decoy"}, .parent_death_signal = SIGKILL, .quiet = true});
    ASSERT_TRUE(decoy);
    // A marked process of another name (a helper OBS started) does not count either.
    auto helper = process::spawn({.argv = {"/bin/sleep", "30"},
                                  .env = {{marker_variable, obs_home()->string()}},
                                  .parent_death_signal = SIGKILL});
    ASSERT_TRUE(helper);
    // A marked OBS that has ended but is not reaped yet is a zombie: not running.
    auto zombie = process::spawn({.argv = {f.obs.string(), "--version"},
                                  .env = {{marker_variable, obs_home()->string()}},
                                  .quiet = true});
    ASSERT_TRUE(zombie);
    // /proc/<pid>/stat gives the name in parentheses and then the state letter, as in "812 (obs)
    // Z", so ") Z" marks a zombie. It stays one until the wait_for at the end of the test.
    ASSERT_TRUE(eventually([&] {
        auto stat = read_file("/proc/" + std::to_string(*zombie) + "/stat");
        return stat.find(") Z") != std::string::npos;
    }));
    // All three candidates exist at this moment, and each fails on a different point: the decoy
    // has no marker, the helper has another name, the zombie has ended.
    EXPECT_FALSE(running_pid());
    EXPECT_EQ(obs_running_info().first, false);
    quit();
    EXPECT_THAT(app_log(), testing::Not(HasSubstr("asked to quit"))) << "nothing running, nothing logged";
    EXPECT_TRUE(process::is_running(*decoy)) << "the user's own OBS is left alone";
    process::stop(*decoy, SIGKILL, 1s);
    process::stop(*helper, SIGKILL, 1s);
    process::wait_for(*zombie, 1s);
}

TEST(PrivateObsProcess, MarkerMatchesExactly) {
    // The length is given because a string built from a bare literal would stop at the first NUL,
    // after "A=1". Counted out: 4 for "A=1" and its NUL, 32 for the marker entry and its NUL, 3
    // for "B=2", which makes 39.
    std::string block = std::string("A=1\0KORVANE_PRIVATE_OBS=/h/obs-home\0B=2", 39);
    EXPECT_TRUE(environment_has_marker(block, "/h/obs-home"));
    // A value that merely begins with the wanted folder doesn't match, and neither does the wanted
    // folder with more behind it, as in the next check.
    EXPECT_FALSE(environment_has_marker(block, "/h/obs"));
    EXPECT_FALSE(environment_has_marker(std::string("KORVANE_PRIVATE_OBS=/h/obs-home/x\0", 34), "/h/obs-home"));
}

// Both holders are threads of one process, so the lock must exclude within a process as well. A
// POSIX record lock taken with fcntl belongs to the whole process and would let the second in.
TEST(PrivateObsProcess, LaunchLockExcludesASecondHolder) {
    test_support::IsolatedHome home;
    auto first = LaunchLock::acquire();
    ASSERT_TRUE(first) << first.error();
    std::atomic<bool> second_got_it{false};
    std::thread other([&] {
        auto second = LaunchLock::acquire();
        second_got_it = second.has_value();
    });
    // Gives the other thread time to reach acquire(), so that the flag is still false because it
    // waits and not because it hasn't begun.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(second_got_it) << "the second waits while the first holds it";
    { auto release = std::move(*first); }
    // The lock was moved into a block that has just closed, which released it. If that release
    // failed, acquire() would go on waiting and this join with it.
    other.join();
    EXPECT_TRUE(second_got_it);
}

// A launch under the lock looks again only at the OBS found or started last when a whole look
// in this hold found none; a look from an earlier hold says nothing of an OBS started since.
TEST(PrivateObsProcess, ALaunchUnderTheLockFindsAnOBSOfOursStartedBeforeTheHold) {
    FakeObsHome f;
    {
        auto hold = LaunchLock::acquire();
        ASSERT_TRUE(hold) << hold.error();
        // This whole look finds nothing and is what the launches in this hold may rely on; the
        // second launch must still see the OBS that the first one started.
        EXPECT_FALSE(running_pid());
        auto launched = launch(4478);
        ASSERT_TRUE(launched) << launched.error();
        auto second = launch(4478);
        ASSERT_FALSE(second) << "the OBS it started itself in this hold";
        EXPECT_EQ(second.error(), "Korvane's OBS is running already (process " + std::to_string(*launched) + ").");
        quit();
        ASSERT_TRUE(eventually([] { return !running_pid(); }));
    }
    // Another Korvane starts our OBS between the holds.
    process::SpawnOptions other;
    other.argv = {f.obs.string()};
    // launch() has no part in starting this one, so the marker is set by hand; without it the
    // process would count as the user's own OBS.
    other.env[marker_variable] = obs_home()->string();
    other.quiet = true;
    other.stdin_null = true;
    auto started = process::spawn(other);
    ASSERT_TRUE(started) << started.error();
    ASSERT_TRUE(eventually([&] { return running_pid() == *started; }));
    {
        auto hold = LaunchLock::acquire();
        ASSERT_TRUE(hold) << hold.error();
        auto launched = launch(4478);
        ASSERT_FALSE(launched) << "a second OBS on the same folder";
        EXPECT_EQ(launched.error(), "Korvane's OBS is running already (process " + std::to_string(*started) + ").");
    }
    process::stop(*started, SIGTERM, 5s);
}

// ---- the watchdog ------------------------------------------------------------------------

namespace {

// A desktop whose process shows a window now and then, like OBS trying to show itself.
class ScriptedDesktop final : public Desktop {
public:
    bool has_windows = true;
    int shows_left = 0;  // how many more ticks find a window showing
    int hides = 0;
    // Each call that finds a window showing uses up one show and counts one hide. With shows_left
    // = 3, three calls return {true, false}, and the fourth returns {true, true} with hides at 3.
    // Without windows nothing is used up.
    HideOutcome hide_windows(pid_t) override {
        if (!has_windows) return {false, true};
        bool showing = shows_left > 0;
        if (showing) --shows_left, ++hides;
        return {true, !showing};
    }
    std::vector<std::string> hide_dialogs(pid_t) override { return {}; }
    bool show_windows(pid_t) override { return has_windows; }
    bool request_close(pid_t) override { return false; }
    bool sees_windows() const override { return true; }
};

// Listens on loopback but never accepts: the kernel completes connections within the backlog by
// itself, which is enough for a probe that only connects.
struct Listener {
    int fd = -1;
    std::uint16_t port = 0;
    Listener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port is 0 and bind lets the kernel pick a free port; getsockname then
        // reads back which one it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::listen(fd, 8);
        // The port is stored in network byte order. Port 4480 is 0x1180, and read unconverted on a
        // little-endian machine it would be 0x8011, or 32785.
        port = ntohs(addr.sin_port);
    }
    ~Listener() { ::close(fd); }
};

// total is far above the other two limits, so in a test that leaves it alone one of them ends the
// watch first. The summaries still say "5 s" and "2 minutes" with these short times, as those
// words are fixed text.
WatchdogTiming fast() {
    return {.total = 3000ms, .not_found_limit = 300ms, .answered_for = 250ms, .probe_every = 50ms,
            .probe_limit = 50ms, .tick = 5ms};
}

std::uint16_t closed_port() {
    Listener l;
    return l.port;  // closed again when l goes
}

}  // namespace

TEST(HiddenWindowWatchdog, EndsOnceTheWebSocketHasAnsweredForAWhile) {
    show_obs_clicked = false;
    ScriptedDesktop desktop;
    desktop.shows_left = 3;
    Listener ws;
    // The test's own process id stands for OBS because it is sure to be alive for the whole watch.
    auto summary = run_watchdog(::getpid(), ws.port, desktop, fast());
    EXPECT_THAT(summary, testing::MatchesRegex("kept out of sight until its WebSocket had answered for 5 s: an app at "
                                               "[0-9]+ ms, WebSocket answered at [0-9]+ ms, hidden 3 times "
                                               "\\(last at [0-9]+ ms\\)"));
}

TEST(HiddenWindowWatchdog, ShowObsStopsIt) {
    // The flag is shared by all the watchdog tests, so each one sets it before its run, and this
    // one clears it again at the end.
    show_obs_clicked = true;
    ScriptedDesktop desktop;
    auto summary = run_watchdog(::getpid(), closed_port(), desktop, fast());
    // The desktop does have windows, so "an app at never" shows that the click is looked at before
    // the first look for windows.
    EXPECT_EQ(summary, "kept out of sight until Show OBS clicked: an app at never, WebSocket answered at never, "
                       "hidden 0 times (last at never)");
    show_obs_clicked = false;
}

TEST(HiddenWindowWatchdog, AnObsThatNeverAppearsHasEnded) {
    show_obs_clicked = false;
    auto gone = process::spawn({.argv = {"/bin/true"}});
    ASSERT_TRUE(gone);
    // Waiting for the child removes it from the process table, so the id no longer names even a
    // zombie.
    process::wait_for(*gone, 2s);
    ScriptedDesktop desktop;
    desktop.has_windows = false;
    auto started = std::chrono::steady_clock::now();
    auto summary = run_watchdog(*gone, closed_port(), desktop, fast());
    // 300 ms is fast()'s not_found_limit: the watchdog keeps looking that long before it takes a
    // missing OBS as ended.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    EXPECT_THAT(summary, testing::StartsWith("kept out of sight until OBS ended: an app at never,"));
}

TEST(HiddenWindowWatchdog, GivesUpAfterItsTime) {
    show_obs_clicked = false;
    ScriptedDesktop desktop;
    auto timing = fast();
    // Windows are found and the port never answers, so neither not_found_limit nor answered_for
    // can end the watch and only the total time is left.
    timing.total = 400ms;
    auto summary = run_watchdog(::getpid(), closed_port(), desktop, timing);
    EXPECT_THAT(summary, testing::StartsWith("kept out of sight until after 2 minutes: an app at "));
    EXPECT_THAT(summary, HasSubstr("WebSocket answered at never, hidden 0 times (last at never)"));
}

// ---- the plugin's answer to "main_window" --------------------------------------------------

TEST(ShowObs, PluginReplyDecides) {
    EXPECT_TRUE(main_window_reply_outcome({{"ok", true}, {"applied", true}}));
    EXPECT_EQ(main_window_reply_outcome({{"ok", false}}).error(), "no reason");
    // An "error" that isn't a string is not turned into text; it counts as no reason given.
    EXPECT_EQ(main_window_reply_outcome({{"ok", false}, {"error", 5}}).error(), "no reason");
    EXPECT_EQ(main_window_reply_outcome({{"ok", false}, {"error", "show is required"}}).error(), "show is required");
    // The string "true" is not the boolean, so this reply is a refusal.
    EXPECT_EQ(main_window_reply_outcome({{"ok", "true"}}).error(), "no reason");
    EXPECT_EQ(main_window_request_data(), (nlohmann::json{{"show", true}}));
}

TEST(ShowObs, SettingsWithoutAPasswordMakeNoConnection) {
    test_support::IsolatedHome home;
    test_support::write_file(*global_ini_path(), "[OBSWebSocket]\nServerPort=4480\nServerPassword=\n");
    bool asked = false;
    // Stands in for the request to the plugin and records whether it was made; with an empty
    // password the function must return before calling it.
    auto outcome = show_main_window_via_plugin([&](std::uint16_t, const std::string&) -> korvane::Result<nlohmann::json> {
        asked = true;
        return nlohmann::json{{"ok", true}};
    });
    EXPECT_EQ(outcome.error(), "no password in obs-websocket's settings");
    EXPECT_FALSE(asked);
    // Same home, new contents: the second call has to read the file again to see the password.
    test_support::write_file(*global_ini_path(), "[OBSWebSocket]\nServerPort=4480\nServerPassword=pw\n");
    std::uint16_t port_asked = 0;
    EXPECT_TRUE(show_main_window_via_plugin([&](std::uint16_t port, const std::string& password) -> korvane::Result<nlohmann::json> {
        port_asked = port;
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and this lambda has
        // to return a Result.
        EXPECT_EQ(password, "pw");
        return nlohmann::json{{"ok", true}};
    }));
    EXPECT_EQ(port_asked, 4480);
}
